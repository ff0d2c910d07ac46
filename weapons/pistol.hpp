#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/math/math.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/scene/ref.hpp"
#include "weapons/ak.hpp"
#include "weapons/sensor.hpp"
#include "weapons/weapon.hpp"

// The pistol: single shots while the finger is held, one every fireRate seconds after a short
// lead-in. Every shot kicks, flashes, cracks and damages the boss; a shot whose sensor hits also
// draws a tracer, shows a hit and pushes the ragdoll with the rifle's force.
class Pistol : public Weapon {
  public:
    // The tracer template's line, shared with the rifle; each tracer is a new instance of its object.
    engine::Ref<engine::LineRenderer> PrefabRayTrail;
    // Oldest first; they age and slide as the rifle's do.
    std::vector<Ak::ActiveTrail> m_ActiveTrails;
    engine::Ref<Sensor> sensor;
    // The shot's crack. The sound tables have no pistol entry, so the clip is authored here.
    std::shared_ptr<engine::AudioClip> shotClip;

    static constexpr float kLeadIn = 0.2f;
    // The hit effect shows this far towards the viewer from the hit point, in front of the body.
    static constexpr engine::Vector3 kHitOffset{0, 0, -2.5f};

    void OnAttack() override;
    engine::Routine IeAttack() override;
    // Ages, slides and removes the tracers.
    void OnFrame() override;
    // Put away: the tracers go now, as the rifle's do.
    void OnDisabled() override;

  private:
    void Shot();
    void SpawnTrail(engine::Vector3 posFire, engine::Vector3 psoHit);
    void DestroyTrail();
};
