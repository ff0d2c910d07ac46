#include "weapons/weapon_manager.hpp"

#include "boss/level_controller.hpp"
#include "core/event_manager/event_manager.hpp"
#include "weapons/rotate_target.hpp"

using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;

void WeaponManager::OnEnabled() {
    EventManager::Instance().AddListener(
        EventDelegate<WeaponItemClickEvent>::Bind<&WeaponManager::WeaponItemClickCallback>(this));
}

void WeaponManager::OnDisabled() {
    EventManager::Instance().RemoveListener(
        EventDelegate<WeaponItemClickEvent>::Bind<&WeaponManager::WeaponItemClickCallback>(this));
}

void WeaponManager::OnFirstFrame() {
    // By position in the two lists; the data's own weapon type is not consulted.
    const auto& datas = reach.Data().weaponDatas;
    for (size_t i = 0; i < weapons.size(); ++i) {
        Weapon& bound = *weapons[i];
        bound.weaponData = datas.at(i);
        bound.reach = reach;
        if (RotateTarget* aim = bound.Owner().GetComponent<RotateTarget>()) aim->reach = reach;
    }
}

void WeaponManager::WeaponItemClickCallback(const WeaponItemClickEvent& e) {
    const size_t k = static_cast<size_t>(static_cast<int>(e.WeaponType) - 1);
    if (weapon && weapon->weaponState == WeaponState::Fire) {
        // The held weapon's own button again: the weapon that fires is left as it is, with no gap.
        if (k < weapons.size() && weapons[k].Get() == weapon.Get()) return;
        // Another one chosen (a second finger on the bar, a click) while a finger fires: that
        // finger's up would never reach the old weapon, so it is let go as if it came.
        stopHeld();
    }
    for (const engine::Ref<Weapon>& w : weapons) w->Owner().SetActive(false);
    Weapon& chosen = *weapons.at(k);
    chosen.Owner().SetActive(true);
    weapon = chosen;
    chosen.GetTransform().SetPosition(reach.Level().posStart->GetTransform().Position());
}

void WeaponManager::SetWeaponPosition(engine::Vector3 position) {
    if (RotateTarget* aim = weapon->Owner().GetComponent<RotateTarget>()) aim->SetLookAtTarget();
    engine::Transform& t = weapon->GetTransform();
    t.SetPosition({position.x, position.y, t.Position().z});
}
