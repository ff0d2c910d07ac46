/*
 * Answers time queries from one shared clock pointer, set through SetClock. Apart from SetClock
 * and Clock, the methods go through Current, which throws while the pointer is null.
 */
#include "engine/time/time.hpp"

#include <algorithm>
#include <stdexcept>

namespace engine {
namespace {

FrameClock* current = nullptr;

FrameClock& Current() {
    if (!current) throw std::logic_error("no World exists");
    return *current;
}

}  // namespace

float Time::DeltaTime() {
    const FrameClock& c = Current();
    // With the default fixed delta, a step inside a frame of 1/30 s still reads 1/60 s.
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}

double Time::GameTime() {
    const FrameClock& c = Current();
    return c.inFixedStep ? c.fixedTime : c.gameTime;
}

uint64_t Time::FrameCount() {
    return Current().frameCount;
}

float Time::RealDeltaTime() {
    return Current().realDeltaTime;
}

double Time::RealTime() {
    return Current().realTime;
}

float Time::TimeScale() {
    return Current().timeScale;
}

void Time::SetTimeScale(float scale) {
    Current().timeScale = std::max(scale, 0.0f);
}

void Time::SetClock(FrameClock* clock) {
    // Not owned: the clock must outlive its use here or be replaced first.
    current = clock;
}

const FrameClock* Time::Clock() {
    return current;
}

}  // namespace engine
