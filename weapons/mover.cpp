/*
 * Computes a weaving velocity and drives a body with it along a course taken on the first frame.
 */
#include "weapons/mover.hpp"

#include <cmath>

#include "engine/time/time.hpp"

engine::Vector3 WeaveVelocity(engine::Vector3 direction, engine::Vector3 orthogonal, float speed,
                              float amplitude, float frequency, float elapsed) {
    // Speed 4, amplitude 2 and a sine of 1 give 4 along direction plus 2 along orthogonal.
    return direction * speed + orthogonal * amplitude * std::sin(elapsed * frequency);
}

void Mover::OnFirstFrame() {
    startTime = static_cast<float>(engine::Time::GameTime());
    direction = engine::math::Normalize(target->Position() - GetTransform().Position());
    orthogonal = {0, direction.z, direction.x};
}

void Mover::OnPhysicsStep() {
    const float elapsed = static_cast<float>(engine::Time::GameTime()) - startTime;
    rb->SetVelocity(WeaveVelocity(direction, orthogonal, speed, amplitude, frequency, elapsed));
}
