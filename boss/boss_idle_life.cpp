/*
 * Times the pause since the last hit and shows a taunt when it grows too long, and holds the
 * routines for the scream and the turn-back. RestartTimer arms the timer, Wait adds frame time to
 * it, and CheckShowDialog2 disarms it. That state sits in the controller, since a view does not
 * outlive its call.
 */
#include "boss/boss_idle_life.hpp"

#include "boss/boss_controller.hpp"
#include "core/utils/wait_utils.hpp"
#include "engine/math/math.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_config.hpp"

using Tallfern::Core::Runtime::Utils::WaitUtils;

void BossIdleLife::RestartTimer() const {
    boss.startCheckTime = true;
    boss.timerShowDialog = 0;
}

void BossIdleLife::Wait(float seconds) const {
    if (!boss.startCheckTime) return;
    boss.timerShowDialog += seconds;
    CheckShowDialog2();
}

void BossIdleLife::SetDialog() const {
    boss.txtDialog->SetText(BossController::Config().GetDiablogBoss());
}

void BossIdleLife::SetDialog2() const {
    boss.txtDialog->SetText(BossController::Config().GetDiablogBoss2());
}

void BossIdleLife::CheckShowDialog2() const {
    const GameConfig& config = BossController::Config();
    // Strictly greater: with a limit of 3, a timer at exactly 3 still waits.
    if (!(boss.timerShowDialog > config.timeShowDialog)) return;
    if (config.IsShowDialogBox) boss.textBoss->SetActive(true);
    SetDialog2();
    // Without this the taunt would be set again on every later frame until the next hit.
    boss.startCheckTime = false;
}

engine::Routine BossIdleLife::Scream() {
    BossController::Sounds().PlayOneShot(SoundType::BossLa, 1.0f, false);
    co_await WaitUtils::Wait0p8Sec;
}

engine::Routine BossIdleLife::TurnBack(BossController& boss) {
    co_await WaitUtils::Wait1Sec;
    engine::Transform& body = boss.animator->GetTransform();
    if (body.LocalEulerAngles().y == 270.0f)
        body.SetLocalRotation(engine::math::Euler(BossController::kStartEuler));
}
