#pragma once

#include <vector>

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "vocab/game_events.hpp"
#include "weapons/weapon.hpp"

// One weapon per weapon type (entry WeaponType - 1), bound to its data before the first frame; the
// weapon chosen in the bar becomes the held one and follows the finger.
class WeaponManager : public engine::Component {
  public:
    std::vector<engine::Ref<Weapon>> weapons;
    // The held weapon.
    engine::Ref<Weapon> weapon;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

    // The held weapon to x and y of `position` (its own depth kept), aimed first.
    void SetWeaponPosition(engine::Vector3 position);

  private:
    void WeaponItemClickCallback(const WeaponItemClickEvent& e);
};
