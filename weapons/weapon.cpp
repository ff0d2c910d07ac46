#include "weapons/weapon.hpp"

#include "core/utils/wait_utils.hpp"
#include "vocab/animator_paramater.hpp"

using Tallfern::Core::Runtime::Utils::WaitUtils;

void Weapon::StartAttack() {
    // Finger updates come every frame while the finger is down; only the first one after a finger
    // up starts anything.
    if (weaponState == WeaponState::Fire) return;
    weaponState = WeaponState::Fire;
    PlayAnim(AnimatorParamater::ShotAk);
    jobAttack = engine::JobManager::Make(IeAttack(), AsJobOwner());
    jobAttack.Start();
}

void Weapon::SetFingerUp() {
    if (animator) animator->SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::Idle));
    weaponState = WeaponState::Normal;
    // The handle stays: a second finger up kills the same finished job again, harmlessly.
    if (jobAttack) jobAttack.Kill();
}

engine::Routine Weapon::IeAttack() {
    co_await WaitUtils::WaitForFrame;
}

void Weapon::PlayAnim(std::int32_t animName) {
    if (animator) animator->SetTrigger(static_cast<std::uint32_t>(animName));
}

void Weapon::SetWeaponState(WeaponState _state) {
    weaponState = _state;
}
