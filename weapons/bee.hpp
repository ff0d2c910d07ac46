#pragma once

#include "weapons/weapon.hpp"

// The bee launcher: while the finger is held it sends a bee every fireRate seconds, its model hidden
// meanwhile.
class Bee : public Weapon {
  public:
    void OnAttack() override;
    // Shows the model again.
    void SetFingerUp() override;
    engine::Routine IeAttack() override;
};
