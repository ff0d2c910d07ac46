#include "boss/slow_motion.hpp"

#include <cstdint>

#include "engine/routine/job.hpp"
#include "engine/time/time.hpp"
#include "vocab/game_options.hpp"

void SlowMotion::FinishingBlow() {
    if (!GameOptions::SlowMotionFinish()) return;
    static SlowMotion instance;
    engine::JobManager::Run(instance.IeSlowDown());
}

engine::Routine SlowMotion::IeSlowDown() {
    const unsigned mine = ++blows;
    engine::Time::SetTimeScale(kScale);
    // Real seconds of play from the next frame on: a pause holds the slow motion where it was.
    const uint64_t blowFrame = engine::Time::FrameCount();
    double played = 0;
    engine::WaitUntil over{[blowFrame, &played] {
        if (engine::Time::FrameCount() != blowFrame) played += engine::Time::RealDeltaTime();
        return played + 1e-9 >= kRealSeconds;
    }};
    co_await over;
    if (blows == mine) engine::Time::SetTimeScale(1);
}
