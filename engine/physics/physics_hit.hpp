#pragma once

#include "engine/math/math.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Collider;

// One hit of a physics query.
struct PhysicsHit {
    Vector3 point{0};    // world position of the hit
    Vector3 normal{0};   // surface normal of the collider hit, unit length
    float distance = 0;  // how far the ray or the swept shape travelled from its start
    Ref<Collider> collider;
};

}  // namespace engine
