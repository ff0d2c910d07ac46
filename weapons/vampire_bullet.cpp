/*
 * Throws the teeth with a single push and leaves the flight to physics. SetInfo aims and pushes,
 * OnContact handles what they touch, and the timer set in OnFirstFrame removes them whether or not
 * they hit.
 */
#include "weapons/vampire_bullet.hpp"

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "engine/animation/animator.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"
#include "game/game_controller.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_constants.hpp"

void VampireBullet::OnFirstFrame() {
    Owner().GetWorld().Destroy(Owner(), 2.2f);
}

void VampireBullet::SetInfo(std::int32_t _damage, engine::Vector3 rotate) {
    Bullet::SetInfo(_damage, rotate);
    position = GetTransform().Position();
    // The aim point lies between 0.5 below the boss's middle and 2 above it.
    const float h = engine::Random::Range(-0.5f, 2.0f);
    const engine::Vector3 direction =
        glm::normalize(BossMiddle() - GetTransform().Position() + engine::Vector3(0, h, 0));
    // The direction has unit length, so distance does not change the strength. Force mode acts
    // over one physics step: with a 0.02 s step, 2500 adds 50 units of momentum.
    rigid->AddForce(direction * kThrowForce, engine::ForceMode::Force);
    Sound().PlayOneShot(SoundType::CapRang, 1.0f, false);
}

void VampireBullet::OnContact(const engine::Contact& contact) {
    engine::SceneObject& hit = contact.OtherObject();
    // Touching the body does not remove the teeth, so each further contact reported deals damage
    // and pushes again.
    if (hit.CompareTag(Tags::BossRagdoll)) {
        IsMove = false;
        rigid->SetUseGravity(true);
        BossController& boss = *Hub().bossController;
        boss.TakeDamage(damage, true, true);
        boss.ragdollToggle->AddForce(Config().forceVampire);
        // The animator is optional; stopping it freezes the teeth in their current pose.
        if (auto* chomp = Owner().GetComponentInChildren<engine::Animator>()) chomp->SetEnabled(false);
    } else if (hit.CompareTag(Tags::Ground)) {
        IsMove = false;
        rigid->SetUseGravity(true);
    }
}
