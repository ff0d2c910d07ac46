/*
 * Records the win as soon as the boss's health runs out, then leaves the panel to a job stored on
 * the controller, where Reset can kill it.
 */
#include "boss/boss_death.hpp"

#include "boss/boss_controller.hpp"
#include "boss/slow_motion.hpp"
#include "core/utils/wait_utils.hpp"
#include "engine/routine/job.hpp"
#include "game/game_manager.hpp"
#include "ui/ui_main_manager.hpp"

using Tallfern::Core::Runtime::Utils::WaitUtils;

void BossDeath::Start() const {
    GameManager::Instance()->PlayerProfile->SaveWon();
    SlowMotion::FinishingBlow();
    // An earlier wait is ended before its handle is overwritten, so two panels cannot be pending.
    engine::KillJob(boss.jobDie);
    boss.jobDie = engine::JobManager::Make(ShowGameOver(), boss.AsJobOwner());
    boss.jobDie.Start();
}

engine::Routine BossDeath::ShowGameOver() {
    co_await WaitUtils::Wait3p5Secs;
    BossController::Ui().gameOverPanel->SetInfo(true);
}
