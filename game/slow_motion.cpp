/*
 * Slows the global time scale from a routine timed on the real clock.
 */
#include "game/slow_motion.hpp"

#include "engine/routine/job.hpp"
#include "engine/time/time.hpp"
#include "game/game_options.hpp"

void SlowMotion::FinishingBlow() {
    if (!GameOptions::SlowMotionFinish()) return;
    static SlowMotion instance;
    engine::JobManager::Run(instance.IeSlowDown());
}

engine::Routine SlowMotion::IeSlowDown() {
    const unsigned mine = ++blows;
    engine::Time::SetTimeScale(kScale);
    const double until = engine::Time::RealTime() + kRealSeconds;
    engine::WaitUntil over{[until] { return engine::Time::RealTime() + 1e-9 >= until; }};
    co_await over;
    // After a second blow the first routine holds 1 against 2 and leaves the scale alone.
    if (blows == mine) engine::Time::SetTimeScale(1);
}
