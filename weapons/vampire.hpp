#pragma once

#include "weapons/weapon.hpp"

// The vampire teeth: while the finger is held they throw a set of teeth every fireRate seconds, the
// model hidden meanwhile.
class Vampire : public Weapon {
  public:
    void OnAttack() override;
    // Shows the model again.
    void SetFingerUp() override;
    engine::Routine IeAttack() override;
};
