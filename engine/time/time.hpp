#pragma once

#include <cstdint>

namespace engine {

// The clock of a world, advanced once per frame by the frame loop.
struct FrameClock {
    float deltaTime = 0;  // scaled time of this frame, in seconds
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1;
    double gameTime = 0;       // scaled seconds since the world started, at this frame
    double fixedTime = 0;      // game time of the latest fixed step
    uint64_t frameCount = 0;   // frames run so far; the frame being run has this number
    int maxStepsPerFrame = 5;  // fixed steps a frame may run; the rest of a stall is dropped
    bool inFixedStep = false;
};

// Reads the clock of the current world. Inside a fixed step the time is the step's own and the
// delta the fixed one, so that every step of a frame sees where it stands.
class Time {
  public:
    static float DeltaTime();
    static double GameTime();
    static uint64_t FrameCount();

    // The clock read from now on; the world keeps it pointing at the current world's.
    static void SetClock(const FrameClock* clock);
    // nullptr while no world lives.
    static const FrameClock* Clock();
};

}  // namespace engine
