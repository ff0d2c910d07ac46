/*
 * Keeps an object facing a target that OnFrame chooses again each frame from the boss's ragdoll
 * state. SetLookAtTarget snaps to it at once, while RotateTargetTrans makes a turn limited by
 * `speed`, and OnFrame uses only the snap.
 */
#include "weapons/rotate_target.hpp"

#include <algorithm>
#include <cmath>

#include "boss/boss_controller.hpp"
#include "boss/level_controller.hpp"
#include "engine/math/math.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

void RotateTarget::OnFrame() {
    LevelController& level = reach.Level();
    if (reach.Boss().CheckIsRagdolling())
        target = level.boss->GetTransform();
    else
        target = level.bossBoxMiddle;
    SetLookAtTarget();
}

void RotateTarget::SetLookAtTarget() {
    // Empty until the first OnFrame; WeaponManager::SetWeaponPosition may call before that, and
    // the rotation then stays as it is.
    if (!target) return;
    GetTransform().LookAt(target->Position(), engine::math::Up);
}

void RotateTarget::RotateTargetTrans() {
    if (!target) return;
    engine::Transform& t = GetTransform();
    const engine::Vector3 to = engine::math::Normalize(target->Position() - t.Position());
    const engine::Vector3 forward = t.Forward();
    // At speed 5 and a 0.02 s frame this is 0.1 rad, about 5.7 degrees.
    const float maxDegrees = glm::degrees(speed * engine::World::Current().Clock().deltaTime);
    // Turning the direction keeps its length: only the angle changes.
    const float angle = engine::math::Angle(forward, to);
    if (angle <= 0) return;
    // The smaller value prevents overshoot: with 3 degrees left and 5.7 allowed, it turns 3.
    const float step = std::min(angle, maxDegrees);
    engine::Vector3 axis = glm::cross(forward, to);
    // With the target directly behind, the cross product vanishes and gives no axis, so the
    // object's own up, perpendicular to forward, carries the half turn.
    if (glm::length(axis) < 1e-6f) axis = t.Rotation() * engine::math::Up;
    const engine::Vector3 direction = engine::math::AngleAxis(step, engine::math::Normalize(axis)) * forward;
    t.SetRotation(engine::math::LookRotation(direction, engine::math::Up));
}
