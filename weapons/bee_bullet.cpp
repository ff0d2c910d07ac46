/*
 * Flies the bee by physics velocity instead of the base's per-frame translation. SetInfo fixes a
 * course once, from where the bee stands to where the boss's middle is at that moment, and
 * OnPhysicsStep steers along it while IsMove holds. OnContact ends the steering and hands the body
 * to gravity.
 */
#include "weapons/bee_bullet.hpp"

#include <cmath>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/object_pooler.hpp"

void BeeBullet::SetInfo(std::int32_t _damage, engine::Vector3 rotate) {
    Bullet::SetInfo(_damage, rotate);
    IsMove = true;
    startTime = static_cast<float>(engine::Time::GameTime());
    direction = glm::normalize(BossMiddle() - GetTransform().Position());
    // For a heading straight along z, {0, 0, 1}, this gives {0, 1, 0}, so the wobble then runs up
    // and down.
    orthogonal = {0, direction.z, direction.x};
    Sound().PlayOneShot(SoundType::OngChich, 1.0f, false);
}

void BeeBullet::OnPhysicsStep() {
    if (!IsMove) return;
    const float t = static_cast<float>(engine::Time::GameTime()) - startTime;
    // Replaces the body's whole velocity, so nothing gravity or a collision adds survives a
    // steered step; the sine is 0 at t = 0, so the flight starts straight.
    rigid->SetVelocity(orthogonal * amplitude * std::sin(t * frequency) + direction * speedMove);
}

void BeeBullet::OnContact(const engine::Contact& contact) {
    engine::SceneObject& hit = contact.OtherObject();
    if (hit.CompareTag(Tags::BossRagdoll)) {
        // Cleared so that the next physics step does not overwrite the fall with the steered
        // velocity.
        IsMove = false;
        rigid->SetUseGravity(true);
        BossController& boss = *Hub().bossController;
        boss.TakeDamage(damage, true, true);
        animator->SetEnabled(false);
        boss.ragdollToggle->AddForce(Config().forceBee);
        Manager().pooler->SpawnEffect(EffectType::BeeHit, hit.GetTransform().Position(), nullptr);
        boss.stringedParent->Owner().SetActive(true);
        boss.stringedHand->Owner().SetActive(true);
    } else if (hit.CompareTag(Tags::Ground)) {
        IsMove = false;
        rigid->SetUseGravity(true);
        animator->SetEnabled(false);
        Manager().pooler->SpawnEffect(EffectType::BeeHit, GetTransform().Position(), nullptr);
    }
}
