#pragma once

#include <functional>
#include <utility>

#include "engine/scene/ref.hpp"

namespace engine {

// A callback that calls `Method` on `receiver`, holding the receiver by handle: a copy made while
// instantiate copies the receiver's tree calls the receiver's copy, and once the receiver is
// destroyed a call does nothing. The form for a component's callback (a UI event, a tween's
// completion, a process's termination) that calls into a component.
template <auto Method, class T>
auto BindMethod(T& receiver) {
    return [ref = Ref<T>(receiver)](auto&&... args) {
        if (T* r = ref.Get()) std::invoke(Method, r, std::forward<decltype(args)>(args)...);
    };
}

}  // namespace engine
