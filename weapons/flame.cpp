#include "weapons/flame.hpp"

#include <stdexcept>
#include <string>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "sound/sound_controller.hpp"

void Flame::OnCreate() {
    SetFlames(false);
}

void Flame::OnAttack() {
    StartAttack();
}

engine::Routine Flame::IeAttack() {
    SetFlames(true);
    SoundController::Required().PlayOneShot(SoundType::Flame, 1.0f, true);
    for (;;) {
        BossController& boss = reach.Boss();
        if (sensor->Scan()) boss.ragdollToggle->AddForce(reach.Config().forceFire);
        boss.SetMaterialChay();
        boss.bossSmoke->SetActive(true);
        CountShot();
        boss.TakeDamage(weaponData->damage, false, true);
        co_await engine::WaitForSeconds{weaponData->fireRate};
    }
}

void Flame::SetFingerUp() {
    Weapon::SetFingerUp();
    SetFlames(false);
}

void Flame::SetFlames(bool on) {
    hotFireGunFx->SetActive(on);
    fireGunFx->SetActive(on);
}
