#include "weapons/weapon_manager.hpp"

#include "boss/level_controller.hpp"
#include "core/event_manager/event_manager.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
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
    const auto& datas = GameManager::Instance()->gameData->weaponDatas;
    for (size_t i = 0; i < weapons.size(); ++i) weapons[i]->weaponData = datas.at(i);
}

void WeaponManager::WeaponItemClickCallback(const WeaponItemClickEvent& e) {
    // A second finger on the bar while the held weapon fires: its finger up never comes, so its
    // attack job would run on unseen. Stop it here.
    if (weapon && weapon->weaponState == WeaponState::Fire) weapon->SetFingerUp();
    for (const engine::Ref<Weapon>& w : weapons) w->Owner().SetActive(false);
    const size_t k = static_cast<size_t>(static_cast<int>(e.WeaponType) - 1);
    Weapon& chosen = *weapons.at(k);
    chosen.Owner().SetActive(true);
    weapon = chosen;
    chosen.GetTransform().SetPosition(GameController::Instance()->levelController->posStart->GetTransform().Position());
}

void WeaponManager::SetWeaponPosition(engine::Vector3 position) {
    if (RotateTarget* aim = weapon->Owner().GetComponent<RotateTarget>()) aim->SetLookAtTarget();
    engine::Transform& t = weapon->GetTransform();
    t.SetPosition({position.x, position.y, t.Position().z});
}
