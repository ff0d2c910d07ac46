#pragma once

#include <cstdint>

namespace engine {

// The clock of a world, advanced once per frame by the frame loop.
struct FrameClock {
    float deltaTime = 0;  // scaled time of this frame, in seconds
    float fixedDeltaTime = 1.0f / 60.0f;
    // Game time runs at this rate against real time: the frame's delta, the fixed steps it pays for
    // and every timed wait follow it. A change is felt from the next frame on.
    float timeScale = 1;
    double gameTime = 0;         // scaled seconds since the world started, at this frame
    double fixedTime = 0;        // game time of the latest fixed step
    float realDeltaTime = 0;     // this frame's own length, whatever the scale
    double realTime = 0;         // unscaled seconds since the world started, at this frame
    uint64_t frameCount = 0;     // frames run so far; the frame being run has this number
    int maxStepsPerFrame = 5;    // fixed steps a frame may run; the rest of a stall is dropped
    bool inFixedStep = false;
};

// Reads the clock of the current world. Inside a fixed step the time is the step's own and the
// delta the fixed one, so that every step of a frame sees where it stands.
class Time {
  public:
    static float DeltaTime();
    static double GameTime();
    static uint64_t FrameCount();
    // Seconds that really passed, untouched by the time scale (slow motion is timed by these).
    static float RealDeltaTime();
    static double RealTime();
    static float TimeScale();
    // From the next frame on; negative scales are taken as 0 (time stands still).
    static void SetTimeScale(float scale);

    // The clock read from now on; the world keeps it pointing at the current world's.
    static void SetClock(FrameClock* clock);
    // nullptr while no world lives.
    static const FrameClock* Clock();
};

}  // namespace engine
