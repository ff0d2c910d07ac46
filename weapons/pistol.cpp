#include "weapons/pistol.hpp"

#include <stdexcept>
#include <string>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "core/utils/vector3_utils.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/animator_paramater.hpp"
#include "weapons/object_pooler.hpp"
#include "weapons/required.hpp"

using Tallfern::Core::Runtime::Utils::Vector3Utils;

void Pistol::OnAttack() {
    StartAttack();
}

engine::Routine Pistol::IeAttack() {
    co_await engine::WaitForSeconds{kLeadIn};
    for (;;) {
        Shot();
        co_await engine::WaitForSeconds{weaponData->fireRate};
    }
}

void Pistol::Shot() {
    GameManager& manager = Required(GameManager::Instance(), "GameManager");
    BossController& boss = *Required(GameController::Instance(), "GameController").bossController;
    // The kick plays again with every shot, not once per press as the rifle's loop does.
    PlayAnim(AnimatorParamater::ShotAk);
    engine::SceneObject& flash =
        manager.pooler->SpawnEffect(EffectType::NongSung, posFire->Position(), &GetTransform());
    flash.GetTransform().SetLocalScale(Vector3Utils::One);
    // The clip overload looks only at the source, so the switch is asked here as the typed
    // requests ask it.
    SoundController& sound = Required(SoundController::Instance(), "SoundController");
    if (sound.IsSoundOn()) sound.PlayOneShot(shotClip, 1.0f);
    boss.TakeDamage(weaponData->damage, true, true);
    if (sensor->Scan()) {
        SpawnTrail(posFire->Position(), sensor->info.point);
        manager.pooler->SpawnEffect(EffectType::Hit, sensor->info.point + kHitOffset, nullptr);
        // No push force of its own in the tuning: it pushes as the rifle does.
        boss.ragdollToggle->AddForce(manager.gameData->gameConfig->forceAk);
    }
}

void Pistol::OnFrame() {
    DestroyTrail();
}

void Pistol::OnDisabled() {
    Ak::EndTrails(m_ActiveTrails);
}

void Pistol::SpawnTrail(engine::Vector3 posFire, engine::Vector3 psoHit) {
    Ak::SpawnTrail(*PrefabRayTrail, m_ActiveTrails, posFire, psoHit);
}

void Pistol::DestroyTrail() {
    Ak::DestroyTrail(m_ActiveTrails, engine::Time::DeltaTime());
}
