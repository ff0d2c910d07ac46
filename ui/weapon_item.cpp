#include "ui/weapon_item.hpp"

#include <stdexcept>
#include <string>

#include "core/event_manager/event_manager.hpp"
#include "engine/scene/scene_object.hpp"

using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;

const GameConfig& WeaponItem::Config() const {
    if (!config) throw std::logic_error("the weapon button has no game config");
    return *config;
}

void WeaponItem::SetInfo(WeaponType _weaponType) {
    weaponType = _weaponType;
    Owner().SetName("WeaponItem_" + std::string(EnumName(weaponType)));
    weaponImg->SetSprite(Config().weapons.at(static_cast<size_t>(weaponType) - 1));
}

void WeaponItem::OnClick() {
    WeaponItemClickEvent e;
    e.WeaponType = weaponType;
    EventManager::Instance().Raise(e);
}

void WeaponItem::OnEnabled() {
    EventManager::Instance().AddListener(
        EventDelegate<WeaponItemClickEvent>::Bind<&WeaponItem::WeaponItemClickCallback>(this));
}

void WeaponItem::OnDisabled() {
    EventManager::Instance().RemoveListener(
        EventDelegate<WeaponItemClickEvent>::Bind<&WeaponItem::WeaponItemClickCallback>(this));
}

void WeaponItem::WeaponItemClickCallback(const WeaponItemClickEvent& e) {
    barImg->SetSprite(weaponType == e.WeaponType ? Config().gunClick : Config().gunNormal);
}
