#include "boss/boss_death.hpp"

#include "boss/boss_controller.hpp"
#include "boss/slow_motion.hpp"
#include "core/event_manager/event_manager.hpp"
#include "core/utils/wait_utils.hpp"
#include "engine/routine/job.hpp"
#include "vocab/game_events.hpp"

using Tallfern::Core::Runtime::EventManager::EventManager;
using Tallfern::Core::Runtime::Utils::WaitUtils;

void BossDeath::Start() const {
    EventManager::Instance().Raise(BossKnockedOutEvent{});
    BossController::Need(boss.profile.get(), "the saved progress").SaveWon();
    SlowMotion::FinishingBlow();
    engine::KillJob(boss.jobDie);
    boss.jobDie = engine::JobManager::Make(ShowGameOver(boss.showWin), boss.AsJobOwner());
    boss.jobDie.Start();
}

engine::Routine BossDeath::ShowGameOver(std::function<void()> showWin) {
    co_await WaitUtils::Wait3p5Secs;
    showWin();
}
