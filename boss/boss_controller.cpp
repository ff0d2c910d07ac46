/*
 * Keeps the boss's hit points and turns each hit into a health ratio that drives the health bar,
 * the body's material and the cry. A level is set up by Reset, which restores the pose and stops
 * jobs, and by SetInfo, which fills HpInit and Hp and starts the flashing; a Reset after SetInfo
 * would stop that flashing again. TakeDamage lowers Hp until it reaches zero, when BossDeath takes
 * over. The helper views are built for a single call, so their timers and job handles live in this
 * object's fields.
 */
#include "boss/boss_controller.hpp"

#include <algorithm>
#include <cstdint>

#include "boss/boss_death.hpp"
#include "boss/boss_idle_life.hpp"
#include "boss/boss_looks.hpp"
#include "boss/charactor_ragdoll.hpp"
#include "boss/level_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "engine/time/time.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "ui/ui_main_manager.hpp"
#include "vocab/animator_paramater.hpp"
#include "weapons/weapon_manager.hpp"

const GameConfig& BossController::Config() {
    // Each link is checked in turn, so the exception names the first one missing.
    GameManager& manager = Need(GameManager::Instance(), "the GameManager");
    GameData& data = Need(manager.gameData.get(), "the game data");
    return Need(data.gameConfig.get(), "the game config");
}

SoundController& BossController::Sounds() {
    return Need(SoundController::Instance(), "the SoundController");
}

UIMainManager& BossController::Ui() {
    return Need(UIMainManager::Instance(), "the UIMainManager");
}

GameController& BossController::Hub() {
    return Need(GameController::Instance(), "the GameController");
}

void BossController::OnFirstFrame() {
    fxLightingDot->SetActive(false);
    bossSmoke->SetActive(false);
    // Reset and SetInfo use this reference without a test, while CheckIsRagdolling answers true as
    // long as it is empty.
    ragdollToggle = Owner().GetComponent<RagdollToggle>();
}

void BossController::OnFrame() {
    BossIdleLife(*this).Wait(engine::Time::DeltaTime());
}

void BossController::Reset() {
    engine::Transform& body = animator->GetTransform();
    body.SetLocalRotation(engine::math::Euler(kStartEuler));
    body.SetPosition(Hub().levelController->posStartBoss->Position());
    animator->SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::Talk));
    chaRagdoll->Reset();
    ragdollToggle->Animator->SetEnabled(true);
    engine::JobManager::Run(BossIdleLife::TurnBack(*this), AsJobOwner());
    DestroyJobMat();
    engine::KillJob(jobDie);
}

void BossController::SetInfo(std::int32_t _hp) {
    HpInit = _hp;
    Hp = _hp;
    animator->GetTransform().SetLocalRotation(engine::math::Euler(kStartEuler));
    stringedParent->Owner().SetActive(false);
    stringedHand->Owner().SetActive(false);
    textBoss->SetActive(true);
    SetMaterialNormal();
    // A second SetInfo with no Reset or hit in between must not start another flashing job on the
    // same material slot.
    if (!jobBossMat) {
        jobBossMat = engine::JobManager::Make(BossLooks::Flash(*this), AsJobOwner());
        jobBossMat.Start();
    }
    ragdollToggle->RagdollActive(false, {1, 1});
}

void BossController::TakeDamage(std::int32_t damage, bool /*isPinWeight*/, bool isPlayIdle) {
    const GameConfig& config = Config();
    const BossLooks looks(*this);
    // Hp stays at 0 until SetInfo, so later hits end here and BossDeath is not started twice for
    // one life.
    if (Hp <= 0) {
        startCheckTime = false;
        looks.Set(config.bossDie);
        return;
    }
    // Left running, the flashing would write over the damage look within a second.
    DestroyJobMat();
    textBoss->SetActive(false);
    // In 64 bits: a huge or negative damage must clamp, not wrap.
    const std::int64_t left = static_cast<std::int64_t>(Hp) - damage;
    // With Hp 30, a damage of 50 leaves -20, stored as 0; a damage of -50 gives 80, bounded by
    // kMaxHp and not by HpInit.
    Hp = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, kMaxHp));
    // Cast before dividing, since integer division would turn 70 of 100 into 0 instead of 0.7;
    // HpInit must not be zero here.
    const float ratio = static_cast<float>(Hp) / static_cast<float>(HpInit);
    Ui().topPanel->SetHp(ratio);
    if (isPlayIdle) animator->SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::Idle));
    if (Hp <= 0)
        BossDeath(*this).Start();
    else
        BossIdleLife(*this).RestartTimer();
    // The weapon held now, which need not be the one whose projectile landed.
    const Weapon& held = *Hub().weaponManager->weapon;
    if (Need(held.weaponData.get(), "the held weapon's data").weaponType == WeaponType::Fire) {
        // The flamethrower burns its own look; one scream per press.
        if (!jobBossLa) {
            jobBossLa = engine::JobManager::Make(BossIdleLife::Scream(), AsJobOwner());
            jobBossLa.Start();
        }
    } else {
        // On the killing hit the ratio is 0, for which SetStage changes nothing, so the body keeps
        // its material until another hit sets bossDie.
        looks.SetStage(ratio);
        Sounds().PlayOneShot(SoundType::BossLa, 1.0f, false);
    }
}

void BossController::ResetJob() {
    engine::KillJob(jobBossLa);
}

void BossController::SetMat(const std::shared_ptr<engine::Material>& mat) {
    BossLooks(*this).Set(mat);
}

void BossController::SetMaterialNormal() {
    SetMat(Config().bossNormal);
}

void BossController::SetAnim(std::int32_t animName) {
    animator->SetTrigger(static_cast<std::uint32_t>(animName));
}

bool BossController::CheckIsRagdolling() const {
    if (!ragdollToggle) return true;
    return ragdollToggle->Animator->Enabled();
}

void BossController::SetActiveLighting(bool isActive) {
    BossLooks(*this).SetLighting(isActive);
}

void BossController::SetMaterialChay() {
    SetMat(Config().bossChay);
}

void BossController::SetDialog() {
    BossIdleLife(*this).SetDialog();
}

void BossController::SetDialog2() {
    BossIdleLife(*this).SetDialog2();
}

void BossController::DestroyJobMat() {
    engine::KillJob(jobBossMat);
}
