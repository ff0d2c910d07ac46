#pragma once

#include <memory>
#include <vector>

#include "engine/scene/ref.hpp"
#include "ui/base_ui.hpp"
#include "ui/group_item.hpp"
#include "ui/weapon_bar.hpp"
#include "ui/weapon_item.hpp"
#include "vocab/group_data.hpp"

// The weapon selection bar: a row of group buttons and, above it, the chosen group's weapons. It
// only raises the selection events; the buttons, the rows and the weapon manager follow them.
class BottomPanel : public BaseUI {
  public:
    // Entry i belongs to group type i + 1, as do groupItems[i] and weaponBar's weaponParent[i].
    std::vector<std::shared_ptr<GroupData>> groupDatas;
    std::vector<engine::Ref<GroupItem>> groupItems;
    engine::Ref<WeaponBar> weaponBar;
    // Every weapon button is a copy of it.
    engine::Ref<WeaponItem> weaponItemPrefab;

    // Once, at start-up: builds the weapon buttons of every group, then raises the start-up
    // selection, group Bullet and weapon Ak, as if both had been pressed.
    void SetInfo();
};
