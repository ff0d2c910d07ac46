#include "game/input_controller.hpp"

#include <algorithm>
#include <cmath>

#include "boss/boss_controller.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/game_controller.hpp"
#include "sound/sound_controller.hpp"
#include "weapons/weapon_manager.hpp"

namespace {

// The finger's point at the held weapon's depth. The camera is a perspective one, so the point at
// screen depth 0 would be the camera's own position for every finger; along the finger's ray on the
// weapon's plane the weapon stays right under the finger.
engine::Vector3 ToWorld(const engine::Finger& finger, const Weapon& weapon) {
    const engine::Camera& camera = *engine::Camera::Main();
    const engine::Ray ray = camera.ScreenPointToRay({finger.screenPosition.x, finger.screenPosition.y, 0});
    const float depth = weapon.GetTransform().Position().z;
    if (std::abs(ray.direction.z) < 1e-6f) return ray.origin;
    return ray.origin + ray.direction * ((depth - ray.origin.z) / ray.direction.z);
}

}  // namespace

void InputController::OnEnabled() {
    // Gameplay fingers only: one that starts over the weapon bar never fires.
    engine::World::Current().GetOrAddSystem<engine::TouchInput>().AddListener(*this, false);
}

void InputController::OnDisabled() {
    if (auto* input = engine::World::Current().GetSystem<engine::TouchInput>()) input->RemoveListener(*this);
    // Their ups will not be heard.
    held.clear();
    letGo.clear();
}

void InputController::OnFingerDown(const engine::Finger& finger) {
    held.push_back(finger.index);
    WeaponManager& weapons = *GameController::Instance()->weaponManager;
    weapons.SetWeaponPosition(ToWorld(finger, *weapons.weapon));
}

void InputController::OnFingerUpdate(const engine::Finger& finger) {
    if (std::ranges::find(letGo, finger.index) != letGo.end()) return;
    WeaponManager& weapons = *GameController::Instance()->weaponManager;
    weapons.SetWeaponPosition(ToWorld(finger, *weapons.weapon));
    weapons.weapon->OnAttack();
}

void InputController::OnFingerUp(const engine::Finger& finger) {
    std::erase(held, finger.index);
    if (std::erase(letGo, finger.index) > 0) return;  // lifted already
    StopWeapon();
}

void InputController::LetGo() {
    bool any = false;
    for (const int finger : held) {
        if (std::ranges::find(letGo, finger) != letGo.end()) continue;
        letGo.push_back(finger);
        any = true;
    }
    if (any) StopWeapon();
}

void InputController::StopWeapon() {
    GameController& hub = *GameController::Instance();
    Weapon& weapon = *hub.weaponManager->weapon;
    weapon.SetFingerUp();
    BossController& boss = *hub.bossController;
    boss.bossSmoke->SetActive(false);
    const WeaponType type = weapon.weaponData->weaponType;
    if (type == WeaponType::Fire || type == WeaponType::Ak) SoundController::Instance()->StopSound();
    boss.ResetJob();
}
