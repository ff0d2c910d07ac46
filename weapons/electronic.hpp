#pragma once

#include "engine/render/lightning_bolt_effect.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "weapons/sensor.hpp"
#include "weapons/weapon.hpp"

// The electric gun: after a short lead-in, while the finger is held, a 0.5 s zap (a bolt to the
// boss, its electrified look, damage and a push) then a pause of fireRate seconds, over and over.
class Electronic : public Weapon {
  public:
    // The discharge at the gun's tip.
    engine::Ref<engine::SceneObject> fx;
    // Drawn from the tip to the boss; shown and hidden through its object.
    engine::Ref<engine::LightningBoltEffect> boltEffect;
    // Neither damage nor push depends on it.
    engine::Ref<Sensor> sensor;

    static constexpr float kLeadIn = 0.2f;
    static constexpr float kZap = 0.5f;
    // The boss's shock effect shows this far below the bolt's end.
    static constexpr float kShockDrop = 2.0f;

    // The discharge and the bolt are off until the first zap.
    void OnCreate() override;
    void OnAttack() override;
    engine::Routine IeAttack() override;
    // The base finger up, then the zap's looks off at once, on the gun and on the boss.
    void SetFingerUp() override;

  private:
    void SetDischarge(bool on);
};
