/*
 * Sets up one group button and the weapon buttons of its row, then keeps its picture in step with
 * the chosen group. A press only raises an event; the button changes its picture when that event
 * comes back to its own listener, so the pressed button and the others follow one path. The
 * listener lives from OnEnabled to OnDisabled.
 */
#include "ui/group_item.hpp"

#include <stdexcept>
#include <utility>

#include "core/event_manager/event_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "ui/bar_look.hpp"
#include "ui/ui_main_manager.hpp"
#include "ui/weapon_bar.hpp"
#include "ui/weapon_item.hpp"

using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;

const GameConfig& GroupItem::Config() const {
    if (!config) throw std::logic_error("the group button has no game config");
    return *config;
}

// Call once with non-null data: each call adds a full set of weapon buttons to the row and removes
// none.
void GroupItem::SetInfo(int _groupType, std::shared_ptr<GroupData> _groupData, WeaponBar& _weaponBar) {
    // Place 0 becomes group type 1, which takes picture 1 but row 0, hence the minus one below.
    groupType = static_cast<GroupType>(_groupType + 1);
    groupData = std::move(_groupData);
    weaponBar = _weaponBar;
    groupImt->SetSprite(Config().groups.at(static_cast<size_t>(groupType)));
    barImg->SetSprite(Config().barNormal);
    if (firstWeaponImg && !groupData->WeaponIds.empty())
        firstWeaponImg->SetSprite(bar_look::WeaponIcon(Config(), groupData->WeaponIds.front()));
    CreateWeapon(*weaponBar->weaponParent.at(static_cast<size_t>(groupType) - 1));
}

void GroupItem::CreateWeapon(engine::Transform& parent) {
    const WeaponItem& prefab = *UIMainManager::Instance()->bottomPanel->weaponItemPrefab;
    for (WeaponType type : groupData->WeaponIds) {
        engine::SceneObject& button = Owner().GetWorld().Instantiate(prefab.Owner(), &parent);
        button.GetComponent<WeaponItem>()->SetInfo(type);
    }
    // Arranged last, when all the row's buttons exist.
    WeaponBar::ArrangeRow(parent);
}

void GroupItem::OnClick() {
    GroupItemClickEvent e;
    e.GroupType = groupType;
    EventManager::Instance().Raise(e);
}

void GroupItem::OnEnabled() {
    EventManager::Instance().AddListener(
        EventDelegate<GroupItemClickEvent>::Bind<&GroupItem::GroupItemClickCallback>(this));
}

void GroupItem::OnDisabled() {
    EventManager::Instance().RemoveListener(
        EventDelegate<GroupItemClickEvent>::Bind<&GroupItem::GroupItemClickCallback>(this));
}

void GroupItem::GroupItemClickCallback(const GroupItemClickEvent& e) {
    bar_look::ShowChosen(*barImg, groupType == e.GroupType, Config().barNormal, Config().barClick);
}
