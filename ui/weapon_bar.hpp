#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "vocab/game_events.hpp"

// The bar's weapon rows, one container per group (entry GroupType - 1); only the chosen group's is
// active, so only its buttons show and listen.
class WeaponBar : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Transform>> weaponParent;

    // Between two buttons of a row, in canvas units.
    static constexpr float kGap = 28;

    void OnEnabled() override;
    void OnDisabled() override;

    // Sets the buttons of a container side by side in a row centred on it, each at its own width,
    // narrowed all alike when the row would be wider than the container.
    static void ArrangeRow(engine::Transform& container);

  private:
    void GroupItemClickCallback(const GroupItemClickEvent& e);
};
