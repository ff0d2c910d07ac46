/*
 * Runs the electric gun's zap cycle. OnAttack starts IeAttack, which switches the discharge, the
 * bolt and the boss's electrified look on together, applies one hit, and switches them off after
 * the zap. SetFingerUp repeats that switching off, so a release in the middle of a zap leaves no
 * looks behind.
 */
#include "weapons/electronic.hpp"

#include <stdexcept>
#include <string>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "weapons/object_pooler.hpp"
#include "weapons/required.hpp"

namespace {

BossController& Boss() {
    return *Required(GameController::Instance(), "GameController").bossController;
}

}  // namespace

void Electronic::OnCreate() {
    SetDischarge(false);
}

void Electronic::OnAttack() {
    StartAttack();
}

engine::Routine Electronic::IeAttack() {
    co_await engine::WaitForSeconds{kLeadIn};
    // Set before the loop because both the bolt's shaping and the shock effect's position below
    // read this end point.
    boltEffect->endPointObject = Boss().lightingObj;
    for (;;) {
        GameManager& manager = Required(GameManager::Instance(), "GameManager");
        BossController& boss = Boss();
        Required(SoundController::Instance(), "SoundController")
            .PlayOneShot(SoundType::Electric, 1.0f, false);
        SetDischarge(true);
        // Shaped now, so the zap's first frame shows the bolt where the boss is.
        boltEffect->Regenerate();
        boss.SetActiveLighting(true);
        const engine::Vector3 end = boltEffect->endPointObject->GetTransform().Position();
        manager.pooler->SpawnEffect(EffectType::LightingBoss, end - engine::Vector3(0, kShockDrop, 0),
                                    nullptr);
        // Damage and push land once, at the start of the zap, and not again during its 0.5 s.
        boss.TakeDamage(weaponData->damage, true, false);
        boss.ragdollToggle->AddForce(manager.gameData->gameConfig->forceElectronic);
        co_await engine::WaitForSeconds{kZap};
        fx->SetActive(false);
        Boss().SetActiveLighting(false);
        Boss().fxLightingDot->SetActive(false);
        boltEffect->Owner().SetActive(false);
        // The pause is counted from the end of the zap: with a fireRate of 0.3, zaps start 0.8 s
        // apart.
        co_await engine::WaitForSeconds{weaponData->fireRate};
    }
}

void Electronic::SetFingerUp() {
    Weapon::SetFingerUp();
    SetDischarge(false);
    BossController& boss = Boss();
    boss.SetActiveLighting(false);
    boss.fxLightingDot->SetActive(false);
}

void Electronic::SetDischarge(bool on) {
    fx->SetActive(on);
    boltEffect->Owner().SetActive(on);
}
