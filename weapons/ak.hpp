#pragma once

#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/scene/ref.hpp"
#include "weapons/sensor.hpp"
#include "weapons/weapon.hpp"

// The rifle: while the finger is held it fires every fireRate seconds; every shot flashes and
// damages the boss, a shot whose sensor hits also draws a tracer, shows a hit and pushes the ragdoll.
class Ak : public Weapon {
  public:
    struct ActiveTrail {
        engine::Ref<engine::LineRenderer> renderer;
        engine::Vector3 direction{0};
        float remainingTime = 0;
    };

    // The tracer template's line; each tracer is a new instance of its object.
    engine::Ref<engine::LineRenderer> PrefabRayTrail;
    // Oldest first.
    std::vector<ActiveTrail> m_ActiveTrails;

  private:
    engine::Vector3 vtDelta{0};

  public:
    engine::Ref<Sensor> sensor;

    // Seconds a tracer stays, and how fast it slides along its shot meanwhile.
    static constexpr float kTrailLifetime = 0.02f;
    static constexpr float kTrailSpeed = 50.0f;

    void OnAttack() override;
    engine::Routine IeAttack() override;
    // Ages, slides and removes the tracers.
    void OnFrame() override;
    // Put away (another weapon chosen): the tracers go now, as the pass that would end them stops.
    void OnDisabled() override;

    // The tracer pass, shared with the other weapons that draw the rifle's tracers: a new tracer
    // from `posFire` to `psoHit`, and one frame of ageing, sliding and removing the tracers.
    static void SpawnTrail(const engine::LineRenderer& prefab, std::vector<ActiveTrail>& trails,
                           engine::Vector3 posFire, engine::Vector3 psoHit);
    static void DestroyTrail(std::vector<ActiveTrail>& trails, float dt);
    // The pass over a whole lifetime: every tracer ends in it.
    static void EndTrails(std::vector<ActiveTrail>& trails) { DestroyTrail(trails, kTrailLifetime); }

  private:
    void SpawnTrail(engine::Vector3 posFire, engine::Vector3 psoHit);
    void DestroyTrail();
};
