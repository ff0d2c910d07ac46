#pragma once

#include <typeinfo>

#include "engine/scene/component.hpp"

namespace Tallfern::Core::Runtime::Utils {

// Logs the exception being handled as the world logs one thrown by a component: an error line
// naming the step and the culprit (its object and class when it is a component, else its class).
void ReportFailure(const char* step, const std::type_info& culprit, engine::Component* component);

// Runs `call` on behalf of `culprit`, so that one object that throws is logged and its peers still
// run. `culprit` is of a polymorphic class; the cast to a component is paid for only on failure.
template <class T, class F>
void GuardedCall(T& culprit, const char* step, F&& call) {
    try {
        call();
    } catch (...) {
        ReportFailure(step, typeid(culprit), dynamic_cast<engine::Component*>(&culprit));
    }
}

}  // namespace Tallfern::Core::Runtime::Utils
