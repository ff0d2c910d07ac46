/*
 * Gives the rocket its flight and its impact. SetInfo fixes the aim at launch, and OnTrigger
 * spends the rocket on the first ragdoll collider it meets.
 */
#include "weapons/rocket_bullet.hpp"

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/camera_shake.hpp"
#include "weapons/object_pooler.hpp"

// The caller's rotation is ignored, since the aim comes from BossMiddle() alone.
void RocketBullet::SetInfo(std::int32_t _damage, engine::Vector3 /*rotate*/) {
    SetInfoTowards(_damage, BossMiddle());
}

void RocketBullet::OnTrigger(engine::Collider& other) {
    if (!other.Owner().CompareTag(Tags::BossRagdoll)) return;
    // The blast is centred on the body part that was struck, not on the rocket, then shifted 2.3
    // units down the z axis.
    engine::Vector3 at = other.GetTransform().Position();
    at.z -= 2.3f;
    Manager().pooler->SpawnEffect(EffectType::RocketExplosion, at, nullptr);
    CameraShake::Kick(1.0f);
    BossController& boss = *Hub().bossController;
    boss.TakeDamage(damage, true, true);
    boss.ragdollToggle->AddForce(Config().forceRocket);
    Sound().PlayOneShot(SoundType::Rocket, 1.0f, false);
    DestroySelf();
}
