#pragma once

#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "weapons/sensor.hpp"
#include "weapons/weapon.hpp"

// The flamethrower: while the finger is held its flames show and every fireRate seconds, the first
// at once, it burns the boss's look, smokes it and damages it; a tick whose sensor finds something
// ahead also pushes the ragdoll.
class Flame : public Weapon {
  public:
    engine::Ref<engine::SceneObject> hotFireGunFx;
    engine::Ref<engine::SceneObject> fireGunFx;
    // Decides the push only.
    engine::Ref<Sensor> sensor;

    // The flames are off until the first attack.
    void OnCreate() override;
    void OnAttack() override;
    engine::Routine IeAttack() override;
    // The base finger up, then the flames off. The touch input hides the boss's smoke.
    void SetFingerUp() override;

  private:
    void SetFlames(bool on);
};
