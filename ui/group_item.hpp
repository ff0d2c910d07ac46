#pragma once

#include <memory>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/image.hpp"
#include "vocab/game_enums.hpp"
#include "vocab/game_events.hpp"
#include "vocab/group_data.hpp"

class WeaponBar;

// A group button of the bar. Set up once, it makes its group's weapon buttons in the group's row
// and lights up by itself when its group is chosen, by whichever button.
class GroupItem : public engine::Component {
  public:
    GroupType groupType = GroupType::None;
    engine::Ref<engine::Image> groupImt;
    // barNormal or barClick.
    engine::Ref<engine::Image> barImg;
    // A small picture of the group's first weapon, so that the button says what it holds; none for
    // a group without weapons.
    engine::Ref<engine::Image> firstWeaponImg;
    std::shared_ptr<GroupData> groupData;

  private:
    engine::Ref<WeaponBar> weaponBar;

  public:
    // `_groupType` is the button's place in the bar, from 0: the group type less one.
    void SetInfo(int _groupType, std::shared_ptr<GroupData> _groupData, WeaponBar& _weaponBar);
    // The button's press handler.
    void OnClick();

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    // One button per entry of the group's list, in list order, from the bottom panel's template.
    void CreateWeapon(engine::Transform& parent);
    void GroupItemClickCallback(const GroupItemClickEvent& e);
};
