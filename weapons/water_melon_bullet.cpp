/*
 * Flies the watermelon along a hand-computed arc instead of by forces. SetInfo derives the
 * starting velocity from the launch point, the aim point and the apex height; OnFrame then
 * advances `position` and `velocity` together and writes the result to the transform. OnTrigger
 * ends the flight on the ragdoll, swapping the fruit for its broken copy.
 */
#include "weapons/water_melon_bullet.hpp"

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/camera_shake.hpp"
#include "weapons/object_pooler.hpp"
#include "weapons/physics_util.hpp"
#include "weapons/water_melon_break.hpp"

void WaterMelonBullet::SetInfo(std::int32_t _damage, engine::Vector3 rotate) {
    Bullet::SetInfo(_damage, rotate);
    position = GetTransform().Position();
    // -2, -1, 0 or 1 units off the middle.
    const float k = static_cast<float>(engine::Random::Range(-2, 2));
    const engine::Vector3 to = BossMiddle() + engine::Vector3(0, k, 0);
    // Solved with the same `gravity` that OnFrame integrates; if the two differed, the arc would
    // miss its aim point.
    velocity = PhysicsUtil::GetParabolaInitVelocity(position, to, gravity, hight, 0);
}

void WaterMelonBullet::OnFrame() {
    // A 0.02 s frame advances the arc by 0.11 arc-seconds.
    const float t = engine::Time::DeltaTime() * kArcSpeed;
    position = PhysicsUtil::GetParabolaNextPosition(position, velocity, gravity, t);
    GetTransform().SetPosition(position);
    // Updated after the position, which needs the velocity from the start of the step. With
    // gravity -10 and t = 0.11, the upward speed drops by 1.1.
    velocity.y += t * gravity;
}

void WaterMelonBullet::OnTrigger(engine::Collider& other) {
    if (!other.Owner().CompareTag(Tags::BossRagdoll)) return;
    Sound().PlayOneShot(SoundType::WaterMelon, 1.0f, false);
    engine::World& world = Owner().GetWorld();
    // Both the halves and the splash use this point, taken before the fruit is destroyed.
    const engine::Vector3 at = GetTransform().Position();
    // Placed as it is made, so that the halves' bodies start where the watermelon broke.
    engine::SceneObject& broken = world.Instantiate(
        waterMelonPrefab->Owner(), at, engine::math::Euler(GetTransform().LocalEulerAngles()), nullptr);
    broken.GetComponent<WaterMelonBreak>()->AddForce();
    BossController& boss = *Hub().bossController;
    boss.TakeDamage(damage, true, true);
    boss.ragdollToggle->AddForce(Config().forceWaterMelon);
    Manager().pooler->SpawnEffect(EffectType::NemDua, at, nullptr);
    CameraShake::Kick(0.7f);
    DestroySelf();
}
