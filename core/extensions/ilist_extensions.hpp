/*
 * Answers whether a range has no elements, taken either by pointer or by reference.
 */
#pragma once

#include <ranges>

namespace Tallfern::Core::Runtime::Extensions {

class IListExtensions {
  public:
    // A missing list counts as empty.
    template <std::ranges::range List>
    static bool IsNullOrEmpty(const List* list) {
        // The null test must come first, since the right side dereferences list.
        return list == nullptr || std::ranges::empty(*list);
    }

    template <std::ranges::range List>
    static bool IsNullOrEmpty(const List& list) {
        return std::ranges::empty(list);
    }
};

}  // namespace Tallfern::Core::Runtime::Extensions
