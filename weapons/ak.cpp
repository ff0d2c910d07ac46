/*
 * Runs the rifle's fire loop and the short-lived tracers it leaves. IeAttack deals the damage,
 * spawns the effects and adds tracers to m_ActiveTrails, and OnFrame ages and slides that list
 * until they are gone. The static overloads do the work on whatever list they are given; the
 * private ones pass them this weapon's own.
 */
#include "weapons/ak.hpp"

#include <array>
#include <string>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "core/utils/vector3_utils.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/time.hpp"
#include "sound/sound_controller.hpp"
#include "weapons/object_pooler.hpp"

using Tallfern::Core::Runtime::Utils::Vector3Utils;

void Ak::OnAttack() {
    StartAttack();
}

engine::Routine Ak::IeAttack() {
    // No shot is fired or counted in the first 0.2 seconds, so an attack stopped before then does
    // no damage.
    co_await engine::WaitForSeconds{0.2f};
    SoundController::Required().PlayOneShot(SoundType::Ak, 1.0f, true);
    for (;;) {
        // Fetched again for each shot, so neither reference is held across the wait that ends the
        // loop.
        ObjectPooler& pooler = reach.Pooler();
        BossController& boss = reach.Boss();
        engine::SceneObject& flash =
            pooler.SpawnEffect(EffectType::NongSung, posFire->Position(), &GetTransform());
        flash.GetTransform().SetLocalScale(Vector3Utils::One);
        // Shifts the hit effect along z from the point of impact: a hit at z 4 shows at 1.5.
        vtDelta.z = -2.5f;
        CountShot();
        boss.TakeDamage(weaponData->damage, true, true);
        if (sensor->Scan()) {
            SpawnTrail(posFire->Position(), sensor->info.point);
            pooler.SpawnEffect(EffectType::Hit, sensor->info.point + vtDelta, nullptr);
            boss.ragdollToggle->AddForce(reach.Config().forceAk);
        }
        // fireRate is read again on each pass, so a changed value applies from the next wait.
        co_await engine::WaitForSeconds{weaponData->fireRate};
    }
}

void Ak::OnFrame() {
    DestroyTrail();
}

void Ak::OnDisabled() {
    // No tracer has more than kTrailLifetime left, so ageing the list by that much brings each one
    // to 0 or below and removes it.
    EndTrails(m_ActiveTrails);
}

void Ak::SpawnTrail(engine::Vector3 posFire, engine::Vector3 psoHit) {
    SpawnTrail(*PrefabRayTrail, m_ActiveTrails, posFire, psoHit);
}

void Ak::DestroyTrail() {
    DestroyTrail(m_ActiveTrails, engine::Time::DeltaTime());
}

void Ak::SpawnTrail(const engine::LineRenderer& prefab, std::vector<ActiveTrail>& trails,
                    engine::Vector3 posFire, engine::Vector3 psoHit) {
    engine::SceneObject& trail = prefab.Owner().GetWorld().InstantiateReusing(prefab.Owner());
    auto* renderer = trail.GetComponent<engine::LineRenderer>();
    trail.SetActive(true);
    const std::array<engine::Vector3, 2> points{posFire, psoHit};
    renderer->SetPositions(points);
    // The direction has length 1, which makes kTrailSpeed a distance per second. The two points
    // have to differ, as a zero vector has no direction.
    trails.push_back({renderer, glm::normalize(psoHit - posFire), kTrailLifetime});
}

void Ak::DestroyTrail(std::vector<ActiveTrail>& trails, float dt) {
    std::array<engine::Vector3, 2> points{};
    for (std::size_t i = 0; i < trails.size();) {
        ActiveTrail& trail = trails[i];
        trail.renderer->GetPositions(points);
        trail.remainingTime -= dt;
        // Over a full lifetime of 0.02 seconds at speed 50, a tracer slides 1 unit; a frame of
        // 0.016 seconds moves it 0.8 and leaves 0.004 seconds.
        const engine::Vector3 slide = trail.direction * kTrailSpeed * dt;
        for (engine::Vector3& p : points) p += slide;
        trail.renderer->SetPositions(points);
        if (trail.remainingTime <= 0) {
            // Has to come before the erase, after which trail no longer refers to this tracer.
            trail.renderer->Owner().GetWorld().Destroy(trail.renderer->Owner());
            // The next tracer moves into this index.
            trails.erase(trails.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}
