/*
 * Fills each group button from its data, then raises the opening selection on the event bus.
 */
#include "ui/bottom_panel.hpp"

#include "core/event_manager/event_manager.hpp"
#include "vocab/game_events.hpp"

using Tallfern::Core::Runtime::EventManager::EventManager;

void BottomPanel::SetInfo() {
    for (size_t i = 0; i < groupItems.size(); ++i)
        groupItems[i]->SetInfo(static_cast<int>(i), groupDatas.at(i), *weaponBar);

    // Raised after the loop, so the buttons are already filled in.
    GroupItemClickEvent group;
    group.GroupType = GroupType::Bullet;
    EventManager::Instance().Raise(group);
    WeaponItemClickEvent weapon;
    weapon.WeaponType = WeaponType::Ak;
    EventManager::Instance().Raise(weapon);
}
