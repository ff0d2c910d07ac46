#pragma once

#include "weapons/weapon.hpp"

// The rocket launcher: while the finger is held it launches a rocket every fireRate seconds, its
// model hidden meanwhile.
class Rocket : public Weapon {
  public:
    void OnAttack() override;
    // Shows the model again.
    void SetFingerUp() override;
    engine::Routine IeAttack() override;
};
