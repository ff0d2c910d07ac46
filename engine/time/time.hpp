#pragma once

#include <cstdint>

namespace engine {

// The clock of a world, advanced once per frame by the frame loop.
struct FrameClock {
    float deltaTime = 0;          // scaled time of this frame, in seconds
    float unscaledDeltaTime = 0;  // the same before the time scale
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1;
    double gameTime = 0;       // scaled seconds since the world started, at this frame
    double fixedTime = 0;      // game time of the last fixed step
    uint64_t frameCount = 0;   // frames run so far; the frame being run has this number
    int maxStepsPerFrame = 5;  // fixed steps a frame may run; the rest of a stall is dropped
    bool inFixedStep = false;
};

// Reads the clock of the current world.
class Time {
  public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    // Inside a physics step, the fixed step; elsewhere the frame's delta.
    static float StepDeltaTime();
    static double GameTime();
    static uint64_t FrameCount();
    static float TimeScale();
    static void SetTimeScale(float scale);
};

}  // namespace engine
