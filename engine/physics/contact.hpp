#pragma once

#include <span>

#include "engine/math/math.hpp"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

struct ContactPoint {
    Vector3 point{0};      // world position, midway between the two surfaces
    Vector3 normal{0};     // unit, pointing from the other collider towards the receiving one
    float separation = 0;  // negative while the two overlap
};

// Delivered once, after the physics step in which two solid colliders start touching. The pointers
// and points are valid during the notification only.
struct Contact {
    Collider* own = nullptr;  // the receiving side's collider
    Collider* other = nullptr;
    RigidBody* otherBody = nullptr;  // null for a static collider
    // Velocity of the receiving side's body minus the other's, both taken before that step.
    Vector3 relativeVelocity{0};
    std::span<const ContactPoint> points;

    SceneObject& OtherObject() const;
};

}  // namespace engine
