#include "engine/time/time.hpp"

#include "engine/scene/world.hpp"

namespace engine {

float Time::DeltaTime() {
    return World::Current().Clock().deltaTime;
}
float Time::UnscaledDeltaTime() {
    return World::Current().Clock().unscaledDeltaTime;
}
float Time::FixedDeltaTime() {
    return World::Current().Clock().fixedDeltaTime;
}
float Time::StepDeltaTime() {
    const FrameClock& c = World::Current().Clock();
    return c.inFixedStep ? c.fixedDeltaTime : c.deltaTime;
}
double Time::GameTime() {
    return World::Current().Clock().gameTime;
}
uint64_t Time::FrameCount() {
    return World::Current().Clock().frameCount;
}
float Time::TimeScale() {
    return World::Current().Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    World::Current().Clock().timeScale = scale < 0 ? 0 : scale;
}

}  // namespace engine
