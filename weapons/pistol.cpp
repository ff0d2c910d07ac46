#include "weapons/pistol.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "core/utils/vector3_utils.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"
#include "game/animator_paramater.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "weapons/object_pooler.hpp"

using Tallfern::Core::Runtime::Utils::Vector3Utils;

namespace {

// A missing singleton stops the step that needs it, as a missing reference does.
template <class T>
T& Required(T* instance, const char* name) {
    if (!instance) throw std::logic_error(std::string("no ") + name + " in the scene");
    return *instance;
}

}  // namespace

void Pistol::OnAttack() {
    StartAttack();
}

engine::Routine Pistol::IeAttack() {
    // A pistol destroyed meanwhile ends the routine.
    const engine::Ref<Pistol> self(this);
    co_await engine::WaitForSeconds{kLeadIn};
    while (self) {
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

void Pistol::SpawnTrail(engine::Vector3 posFire, engine::Vector3 psoHit) {
    engine::SceneObject& trail = Owner().GetWorld().Instantiate(PrefabRayTrail->Owner());
    auto* renderer = trail.GetComponent<engine::LineRenderer>();
    trail.SetActive(true);
    const std::array<engine::Vector3, 2> points{posFire, psoHit};
    renderer->SetPositions(points);
    m_ActiveTrails.push_back({renderer, glm::normalize(psoHit - posFire), Ak::kTrailLifetime});
}

void Pistol::DestroyTrail() {
    const float dt = engine::Time::DeltaTime();
    std::array<engine::Vector3, 2> points{};
    for (std::size_t i = 0; i < m_ActiveTrails.size();) {
        Ak::ActiveTrail& trail = m_ActiveTrails[i];
        trail.renderer->GetPositions(points);
        trail.remainingTime -= dt;
        const engine::Vector3 slide = trail.direction * Ak::kTrailSpeed * dt;
        for (engine::Vector3& p : points) p += slide;
        trail.renderer->SetPositions(points);
        if (trail.remainingTime <= 0) {
            Owner().GetWorld().Destroy(trail.renderer->Owner());
            m_ActiveTrails.erase(m_ActiveTrails.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}
