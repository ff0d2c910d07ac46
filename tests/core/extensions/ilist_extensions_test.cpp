/*
 * Checks that one emptiness test accepts a pointer, where null counts as empty, and also a
 * container or a temporary view passed directly.
 */
#include "core/extensions/ilist_extensions.hpp"

#include <gtest/gtest.h>

#include <list>
#include <span>
#include <string>
#include <vector>

namespace {

using Tallfern::Core::Runtime::Extensions::IListExtensions;

TEST(IListExtensionsTest, MissingOrEmptyListsAreNullOrEmpty) {
    const std::vector<int>* missing = nullptr;
    const std::vector<int> empty;
    const std::vector<int> one{7};
    EXPECT_TRUE(IListExtensions::IsNullOrEmpty(missing));
    EXPECT_TRUE(IListExtensions::IsNullOrEmpty(&empty));
    EXPECT_FALSE(IListExtensions::IsNullOrEmpty(&one));
    EXPECT_TRUE(IListExtensions::IsNullOrEmpty(empty));
    EXPECT_FALSE(IListExtensions::IsNullOrEmpty(one));
}

TEST(IListExtensionsTest, WorksOnOtherOrderedContainers) {
    const std::list<std::string> names{"Ak"};
    // A typed null pointer is needed, because a bare nullptr would not tell the template which
    // container is meant.
    const std::list<std::string>* missingNames = nullptr;
    const std::vector<int> values{1, 2, 3};
    EXPECT_FALSE(IListExtensions::IsNullOrEmpty(&names));
    EXPECT_TRUE(IListExtensions::IsNullOrEmpty(missingNames));
    EXPECT_FALSE(IListExtensions::IsNullOrEmpty(std::span(values)));
    // Skipping 3 of 3 elements is allowed and gives a view of size 0.
    EXPECT_TRUE(IListExtensions::IsNullOrEmpty(std::span(values).subspan(3)));
}

}  // namespace
