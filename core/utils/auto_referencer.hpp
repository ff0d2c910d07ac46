#pragma once

#include "engine/scene/component.hpp"

namespace Tallfern::Core::Runtime::Utils {

// A generic component base with nothing of its own; kept for classes that want a typed base.
template <class T>
class AutoReferencer : public engine::Component {};

}  // namespace Tallfern::Core::Runtime::Utils
