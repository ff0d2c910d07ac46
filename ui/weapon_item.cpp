/*
 * Sets up one weapon button and keeps its background matched to the chosen weapon through the
 * event bus. A press only raises an event; the highlight changes in the listener, so the pressed
 * button and the other enabled ones take the same path, each comparing the event's weapon with its
 * own.
 */
#include "ui/weapon_item.hpp"

#include <stdexcept>
#include <string>

#include "core/event_manager/event_manager.hpp"
#include "engine/scene/scene_object.hpp"
#include "ui/bar_look.hpp"

using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;

const GameConfig& WeaponItem::Config() const {
    if (!config) throw std::logic_error("the weapon button has no game config");
    return *config;
}

void WeaponItem::SetInfo(WeaponType _weaponType) {
    weaponType = _weaponType;
    Owner().SetName("WeaponItem_" + std::string(EnumName(weaponType)));
    weaponImg->SetSprite(bar_look::WeaponIcon(Config(), weaponType));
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

// The delegate is built anew rather than kept, so it has to name the same method and object as the
// one in OnEnabled.
void WeaponItem::OnDisabled() {
    EventManager::Instance().RemoveListener(
        EventDelegate<WeaponItemClickEvent>::Bind<&WeaponItem::WeaponItemClickCallback>(this));
}

void WeaponItem::WeaponItemClickCallback(const WeaponItemClickEvent& e) {
    bar_look::ShowChosen(*barImg, weaponType == e.WeaponType, Config().gunNormal, Config().gunClick);
}
