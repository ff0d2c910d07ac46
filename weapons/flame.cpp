/*
 * Runs the flamethrower. OnAttack starts IeAttack, which lights the flames and requests the sound
 * once per press, then burns in ticks; SetFingerUp puts the flames out. The two flame objects are
 * switched together.
 */
#include "weapons/flame.hpp"

#include <stdexcept>
#include <string>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "weapons/required.hpp"

void Flame::OnCreate() {
    SetFlames(false);
}

void Flame::OnAttack() {
    StartAttack();
}

engine::Routine Flame::IeAttack() {
    SetFlames(true);
    Required(SoundController::Instance(), "SoundController").PlayOneShot(SoundType::Flame, 1.0f, true);
    for (;;) {
        GameManager& manager = Required(GameManager::Instance(), "GameManager");
        BossController& boss = *Required(GameController::Instance(), "GameController").bossController;
        // The scan is repeated on each tick, so the push follows the current aim while the damage
        // below lands regardless.
        if (sensor->Scan()) boss.ragdollToggle->AddForce(manager.gameData->gameConfig->forceFire);
        boss.SetMaterialChay();
        boss.bossSmoke->SetActive(true);
        boss.TakeDamage(weaponData->damage, false, true);
        // Waiting after the work makes the first burn immediate; fireRate is read afresh for each
        // wait.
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
