#include "engine/time/time.hpp"

#include <stdexcept>

namespace engine {
namespace {

const FrameClock* current = nullptr;

const FrameClock& Current() {
    if (!current) throw std::logic_error("no World exists");
    return *current;
}

}  // namespace

float Time::DeltaTime() {
    const FrameClock& c = Current();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}

double Time::GameTime() {
    const FrameClock& c = Current();
    return c.inFixedStep ? c.fixedTime : c.gameTime;
}

uint64_t Time::FrameCount() {
    return Current().frameCount;
}

void Time::SetClock(const FrameClock* clock) {
    current = clock;
}

const FrameClock* Time::Clock() {
    return current;
}

}  // namespace engine
