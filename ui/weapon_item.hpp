#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/image.hpp"
#include "vocab/game_enums.hpp"
#include "vocab/game_events.hpp"

// A weapon button of the bar, made from the bar's template once per weapon of a group. It lights up
// by itself when its weapon is chosen, by whichever button.
class WeaponItem : public engine::Component {
  public:
    WeaponType weaponType = WeaponType::None;
    // gunNormal or gunClick.
    engine::Ref<engine::Image> barImg;
    engine::Ref<engine::Image> weaponImg;

    // Takes the weapon and its icon, and the name "WeaponItem_<WeaponType>" that scripts press it
    // by. The background stays the template's until the next weapon event.
    void SetInfo(WeaponType _weaponType);
    // The button's press handler.
    void OnClick();

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    void WeaponItemClickCallback(const WeaponItemClickEvent& e);
};
