#pragma once

#include "engine/math/math.hpp"

namespace engine {

// A half line: where it starts and the unit direction it goes.
struct Ray {
    Vector3 origin{0};
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace engine
