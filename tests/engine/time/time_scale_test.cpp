#include <gtest/gtest.h>

#include <vector>

#include "engine/routine/job.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::Time;

class StepCounter : public engine::Component {
  public:
    void OnPhysicsStep() override { ++steps; }
    int steps = 0;
};

class TimeScaleTest : public testing_support::EngineFixture {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::Routine WaitThenStamp(float seconds) {
        co_await engine::WaitForSeconds{seconds};
        stampedAtRealTime = Time::RealTime();
    }

    double stampedAtRealTime = -1;
};

// One second of frames at each scale: game time, the fixed steps it pays for and a timed wait
// follow the scale; real time is the frames' own length.
TEST_F(TimeScaleTest, GameTimePhysicsAndWaitsFollowTheScaleAndRealTimeDoesNot) {
    struct Case {
        float scale;
        int steps;  // fixed steps of 1/60 in one real second
    } cases[] = {{1.0f, 60}, {0.3f, 18}, {0.5f, 30}, {0.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        world = std::make_unique<engine::World>();
        auto& counter = World().CreateObject("counter").AddComponent<StepCounter>();
        RunFrames(1, kFrame);  // its first frame; no scale yet
        counter.steps = 0;
        Time::SetTimeScale(c.scale);
        const double game0 = Now(), real0 = World().Clock().realTime;
        stampedAtRealTime = -1;
        engine::JobManager::Run(WaitThenStamp(0.1f));
        RunFrames(60, kFrame);
        EXPECT_NEAR(Now() - game0, c.scale, 1e-4);
        EXPECT_NEAR(World().Clock().realTime - real0, 1.0, 1e-4);
        EXPECT_FLOAT_EQ(World().Clock().realDeltaTime, kFrame);
        EXPECT_FLOAT_EQ(World().Clock().deltaTime, kFrame * c.scale);
        EXPECT_NEAR(counter.steps, c.steps, 1);
        if (c.scale >= 0.1f) {
            // 0.1 s of game time takes 0.1 / scale of real time.
            EXPECT_NEAR(stampedAtRealTime - real0, 0.1 / c.scale, kFrame + 1e-4);
        } else {
            EXPECT_LT(stampedAtRealTime, 0) << "time stands still: the wait never ends";
        }
    }
}

TEST_F(TimeScaleTest, AChangeIsFeltFromTheNextFrameAndANegativeScaleStopsTime) {
    RunFrames(1, kFrame);
    Time::SetTimeScale(0.25f);
    EXPECT_FLOAT_EQ(World().Clock().deltaTime, kFrame) << "the frame already run keeps its delta";
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0.25f);
    RunFrames(1, kFrame);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), kFrame * 0.25f);
    Time::SetTimeScale(-2);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    const double before = Now();
    RunFrames(3, kFrame);
    EXPECT_EQ(Now(), before);
    EXPECT_NEAR(Time::RealTime(), 5 * kFrame, 1e-6);
}

}  // namespace
