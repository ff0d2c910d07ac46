#pragma once

#include "weapons/weapon.hpp"

// The watermelon thrower: while the finger is held it throws a watermelon every fireRate seconds,
// its model hidden meanwhile.
class Watermelon : public Weapon {
  public:
    void OnAttack() override;
    // Shows the model again.
    void SetFingerUp() override;
    engine::Routine IeAttack() override;
};
