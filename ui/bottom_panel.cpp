#include "ui/bottom_panel.hpp"

#include "core/event_manager/event_manager.hpp"
#include "game/game_events.hpp"

using Tallfern::Core::Runtime::EventManager::EventManager;

void BottomPanel::SetInfo() {
    // The group and weapon buttons arrive with the weapon bar, which is not built yet; the start-up
    // selection goes out on its own meanwhile so that the rifle is held before the first touch.
    // Everyone listening (the weapon manager now, the bar's buttons later) takes it as two presses.
    GroupItemClickEvent group;
    group.GroupType = GroupType::Bullet;
    EventManager::Instance().Raise(group);
    WeaponItemClickEvent weapon;
    weapon.WeaponType = WeaponType::Ak;
    EventManager::Instance().Raise(weapon);
}
