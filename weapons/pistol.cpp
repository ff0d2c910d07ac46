#include "weapons/pistol.hpp"

#include <string>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "core/utils/vector3_utils.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/animator_paramater.hpp"
#include "weapons/object_pooler.hpp"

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
    ObjectPooler& pooler = reach.Pooler();
    BossController& boss = reach.Boss();
    // The kick plays again with every shot, not once per press as the rifle's loop does.
    PlayAnim(AnimatorParamater::ShotAk);
    engine::SceneObject& flash =
        pooler.SpawnEffect(EffectType::NongSung, posFire->Position(), &GetTransform());
    flash.GetTransform().SetLocalScale(Vector3Utils::One);
    // The clip overload looks only at the source, so the switch is asked here as the typed
    // requests ask it.
    SoundController& sound = SoundController::Required();
    if (sound.IsSoundOn()) sound.PlayOneShot(shotClip, 1.0f);
    CountShot();
    boss.TakeDamage(weaponData->damage, true, true);
    if (sensor->Scan()) {
        SpawnTrail(posFire->Position(), sensor->info.point);
        pooler.SpawnEffect(EffectType::Hit, sensor->info.point + kHitOffset, nullptr);
        // No push force of its own in the tuning: it pushes as the rifle does.
        boss.ragdollToggle->AddForce(reach.Config().forceAk);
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
