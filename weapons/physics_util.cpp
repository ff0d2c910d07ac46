/*
 * Solves a gravity arc for its launch velocity and advances a position along it in time steps.
 */
#include "weapons/physics_util.hpp"

#include <algorithm>
#include <cmath>

engine::Vector3 PhysicsUtil::GetParabolaInitVelocity(engine::Vector3 from, engine::Vector3 to, float gravity,
                                                     float heightOff, float rangeOff) {
    const engine::Vector3 d{to.x - from.x, 0.0f, to.z - from.z};
    const float range = glm::length(d);
    // A purely vertical throw has range 0; the zero vector avoids dividing by it.
    const engine::Vector3 dir = range > 0 ? d / range : engine::Vector3(0);
    const float top = std::max(to.y + heightOff, from.y);
    // With gravity -10 and a rise of 5, vy is 10 and tUp is 1 s.
    const float vy = std::sqrt(std::max(-2.0f * gravity * (top - from.y), 0.0f));
    const float tUp = std::sqrt(std::max(-2.0f * (top - from.y) / gravity, 0.0f));
    // A negative heightOff can put top below the target; the clamp then gives 0 instead of NaN.
    const float tDown = std::sqrt(std::max(-2.0f * (top - to.y) / gravity, 0.0f));
    const float airTime = tUp + tDown;
    const float vh = airTime > 0 ? (range + rangeOff) / airTime : 0.0f;
    return {dir.x * vh, vy, dir.z * vh};
}

engine::Vector3 PhysicsUtil::GetParabolaNextPosition(engine::Vector3 position, engine::Vector3 velocity,
                                                     float gravity, float time) {
    return {position.x + velocity.x * time, position.y + (velocity.y + gravity * time) * time,
            position.z + velocity.z * time};
}
