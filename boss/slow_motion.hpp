#pragma once

#include "engine/routine/routine.hpp"

// The killing blow in slow motion, when the player asked for it (GameOptions::SlowMotionFinish):
// the game runs at kScale for kRealSeconds of real time played (a pause takes none of it), then at
// full speed again. Everything timed
// in game time (physics, waits, the game-over panel's delay) stretches with it.
class SlowMotion {
  public:
    static constexpr float kScale = 0.3f;
    static constexpr double kRealSeconds = 1.0;

    // Called by the boss's death; with the option off it does nothing at all.
    static void FinishingBlow();

  private:
    engine::Routine IeSlowDown();
    // A later blow restarts the slow motion; only the newest one brings the speed back.
    unsigned blows = 0;
};
