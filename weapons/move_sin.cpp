/*
 * Steers a body on a weaving course that SetInfo fixes once.
 */
#include "weapons/move_sin.hpp"

#include "engine/time/time.hpp"
#include "weapons/mover.hpp"

void MoveSin::SetInfo(const engine::Transform& boss) {
    startTime = static_cast<float>(engine::Time::GameTime());
    direction = engine::math::Normalize(boss.Position() - GetTransform().Position());
    // The heading turned a quarter in the x-z plane: (0, 0, 1) gives (-1, 0, 0).
    orthogonal = {-direction.z, 0, direction.x};
}

void MoveSin::OnPhysicsStep() {
    const float elapsed = static_cast<float>(engine::Time::GameTime()) - startTime;
    rb->SetVelocity(WeaveVelocity(direction, orthogonal, speed, amplitude, frequency, elapsed));
}
