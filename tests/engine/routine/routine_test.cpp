/*
 * Drives coroutines frame by frame and checks when they resume and what ends them. JobManager::Run
 * starts a routine at once, while Make gives a Job that stays idle until Start; either way the
 * body runs up to its first wait inside the starting call. RunFrames then moves game time by 0.02
 * a frame to bring on the later steps. The lambdas sit in named locals because a coroutine reaches
 * its captures through the closure, which has to outlive the last resumption.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/routine/job.hpp"
#include "support/engine_fixture.hpp"

using engine::Job;
using engine::JobManager;
using engine::Routine;
using engine::WaitForEndOfFrame;
using engine::WaitForSeconds;
using engine::WaitUntil;
using testing::ElementsAre;

namespace {

class RoutineTest : public testing_support::EngineFixture {
  protected:
    // Game time of each resumption, rounded to the millisecond.
    std::vector<double> stamps;
    // Rounding takes out the error that float steps build up, so ElementsAre can compare doubles
    // for equality: 0.12000001 becomes 120 / 1000, the same double as the literal 0.12.
    void Stamp() { stamps.push_back(std::round(Now() * 1000) / 1000); }
    uint64_t Frame() const { return world->Clock().frameCount; }
};

class Host : public engine::Component {};

// Each wait counts from the resumption before it: 0.02 + 0.1 gives 0.12, and 0.12 + 0.2 gives
// 0.32. A wait of zero still gives up the frame, so the last stamp is one step on, at 0.34.
TEST_F(RoutineTest, TimedWaitsResumeExactlyInGameTime) {
    RunFrames(1);  // t = 0.02
    auto routine = [this]() -> Routine {
        Stamp();
        co_await WaitForSeconds{0.1f};
        Stamp();
        co_await WaitForSeconds{0.2f};
        Stamp();
        co_await WaitForSeconds{0.0f};
        Stamp();
    };
    JobManager::Run(routine());
    RunFrames(20);
    EXPECT_THAT(stamps, ElementsAre(0.02, 0.12, 0.32, 0.34));
}

TEST_F(RoutineTest, TimeScaleStretchesWaits) {
    // Waits count scaled time: each frame of 0.02 adds 0.01, so nine frames reach 0.09 and the
    // tenth reaches 0.1.
    world->Clock().timeScale = 0.5f;
    auto routine = [this]() -> Routine {
        co_await WaitForSeconds{0.1f};
        Stamp();
    };
    JobManager::Run(routine());
    RunFrames(9);
    EXPECT_TRUE(stamps.empty());
    RunFrames(1);  // ten frames of 0.02 at half speed
    EXPECT_THAT(stamps, ElementsAre(0.1));
}

// Run comes before the first frame, so the first end of frame is that of frame 1, and a second
// wait made there goes on to frame 2. The flag turns true after frame 4, so the condition is first
// met in frame 5.
TEST_F(RoutineTest, EndOfFrameAndConditionWaits) {
    std::vector<std::string> order;
    bool flag = false;
    auto routine = [&]() -> Routine {
        co_await WaitForEndOfFrame{};
        order.push_back("end of frame " + std::to_string(Frame()));
        co_await WaitForEndOfFrame{};
        order.push_back("end of frame " + std::to_string(Frame()));
        co_await WaitUntil{[&] { return flag; }};
        order.push_back("condition " + std::to_string(Frame()));
    };
    JobManager::Run(routine());
    RunFrames(4);
    flag = true;
    RunFrames(2);
    EXPECT_THAT(order, ElementsAre("end of frame 1", "end of frame 2", "condition 5"));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineResumesWhenItEnds) {
    std::vector<std::string> order;
    auto child = [&]() -> Routine {
        order.push_back("child start");
        co_await WaitForSeconds{0.1f};
        order.push_back("child end");
    };
    auto instant = [&]() -> Routine {
        order.push_back("instant");
        co_return;
    };
    auto parent = [&]() -> Routine {
        co_await instant();
        order.push_back("after instant");
        co_await child();
        order.push_back("parent end");
    };
    JobManager::Run(parent());
    // No frame has run yet: a child that finishes without waiting lets its parent go on in the
    // same call, and the parent stops only at the timed wait of the second child.
    EXPECT_THAT(order, ElementsAre("instant", "after instant", "child start"));
    RunFrames(5);
    EXPECT_THAT(order, ElementsAre("instant", "after instant", "child start", "child end", "parent end"));
    EXPECT_EQ(world->Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, KilledJobNeverResumes) {
    int steps = 0;
    auto routine = [&]() -> Routine {
        for (;;) {
            ++steps;
            co_await WaitForSeconds{0.02f};
        }
    };
    Job job = JobManager::Make(routine());
    EXPECT_EQ(steps, 0) << "a made job waits for Start";
    job.Start();
    RunFrames(3);
    EXPECT_EQ(steps, 4);
    EXPECT_TRUE(job.IsRunning());
    // A copy stands for the same job, so a kill through it also shows in the first handle.
    Job copy = job;
    copy.Kill();
    EXPECT_FALSE(job.IsRunning());
    RunFrames(10);
    EXPECT_EQ(steps, 4);
    job.Start();  // a killed job stays dead
    RunFrames(2);
    EXPECT_EQ(steps, 4);
}

// A kill does not unwind a body that is running: it goes on to its next co_await and is dropped
// there, so the increment after that wait is never reached.
TEST_F(RoutineTest, JobKilledFromInsideItselfStopsAtItsNextWait) {
    // Declared before the lambda, which captures it by reference, and filled in before Start, so
    // the body finds its own handle when it resumes.
    Job job;
    int after = 0;
    auto routine = [&]() -> Routine {
        co_await WaitForSeconds{0.02f};
        engine::KillJob(job);
        co_await WaitForSeconds{0.02f};
        ++after;
    };
    job = JobManager::Make(routine());
    job.Start();
    RunFrames(5);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(job);
    EXPECT_EQ(world->Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, KillingParentKillsTheAwaitedChild) {
    int childSteps = 0;
    auto child = [&]() -> Routine {
        for (;;) {
            co_await WaitForSeconds{0.02f};
            ++childSteps;
        }
    };
    auto parent = [&]() -> Routine { co_await child(); };
    Job job = JobManager::Make(parent());
    job.Start();
    RunFrames(2);
    job.Kill();
    const int seen = childSteps;
    RunFrames(5);
    EXPECT_EQ(childSteps, seen);
    EXPECT_EQ(world->Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, ComponentRoutinesStopWhenTheObjectIsDeactivatedOrDestroyed) {
    int ticks = 0;
    auto counting = [&]() -> Routine {
        for (;;) {
            co_await WaitForSeconds{0.02f};
            ++ticks;
        }
    };
    engine::SceneObject& obj = World().CreateObject("host");
    auto& host = obj.AddComponent<Host>();
    host.StartRoutine(counting());
    RunFrames(3);
    EXPECT_EQ(ticks, 3);
    host.SetEnabled(false);  // disabling the component alone does not stop them
    RunFrames(1);
    EXPECT_EQ(ticks, 4);
    host.SetEnabled(true);
    obj.SetActive(false);
    RunFrames(3);
    EXPECT_EQ(ticks, 4);
    EXPECT_FALSE(host.StartRoutine(counting())) << "an inactive object runs no routines";

    obj.SetActive(true);
    // One more tick, and not two, shows that the routine stopped by the deactivation does not come
    // back: had it resumed beside the new one, ticks would be 6.
    host.StartRoutine(counting());
    RunFrames(1);
    EXPECT_EQ(ticks, 5);
    World().DestroyNow(obj);
    RunFrames(3);
    EXPECT_EQ(ticks, 5);
    EXPECT_EQ(world->Routines().RunningCount(), 0);
}

TEST_F(RoutineTest, AnExceptionEndsOnlyThatRoutineAndNamesItsObject) {
    auto failing = []() -> Routine {
        co_await WaitForSeconds{0.02f};
        throw std::runtime_error("bad data");
    };
    int other = 0;
    auto fine = [&]() -> Routine {
        // Due a frame after the throw, so it counts only if the other routines go on past the
        // failed one.
        co_await WaitForSeconds{0.04f};
        ++other;
    };
    engine::SceneObject& obj = World().CreateObject("Boss");
    auto& host = obj.AddComponent<Host>();
    host.StartRoutine(failing());
    host.StartRoutine(fine());
    RunFrames(3);
    EXPECT_EQ(other, 1);
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_THAT(log.Lines()[0].message, testing::HasSubstr("'Boss'"));
    EXPECT_THAT(log.Lines()[0].message, testing::HasSubstr("bad data"));
}

// A job made for a component outlives its deactivation, not its end: destroyed alone, with its
// object or with an ancestor of it, mid-wait, the job never resumes.
enum class OwnerEnd { Deactivated, ComponentDestroyed, ObjectDestroyed, ParentDestroyed };

std::string OwnerEndName(const testing::TestParamInfo<OwnerEnd>& info) {
    // Indexed by the enumerator's value, so the order has to match OwnerEnd. The strings become
    // part of the test names, where googletest takes no spaces.
    static const char* const names[] = {"Deactivated", "ComponentDestroyed", "ObjectDestroyed",
                                        "ParentDestroyed"};
    return names[static_cast<int>(info.param)];
}

class OwnedJob : public RoutineTest, public testing::WithParamInterface<OwnerEnd> {};

TEST_P(OwnedJob, EndsWithItsOwnerOnly) {
    int ticks = 0;
    auto counting = [&]() -> Routine {
        for (;;) {
            co_await WaitForSeconds{0.02f};
            ++ticks;
        }
    };
    engine::SceneObject& parent = World().CreateObject("parent");
    engine::SceneObject& obj = World().CreateObject("host", &parent.GetTransform());
    auto& host = obj.AddComponent<Host>();
    Job job = JobManager::Make(counting(), host.AsJobOwner());
    job.Start();
    RunFrames(2);
    ASSERT_EQ(ticks, 2);
    switch (GetParam()) {
        case OwnerEnd::Deactivated:
            parent.SetActive(false);
            break;
        case OwnerEnd::ComponentDestroyed:
            World().DestroyNow(host);
            break;
        case OwnerEnd::ObjectDestroyed:
            World().DestroyNow(obj);
            break;
        case OwnerEnd::ParentDestroyed:
            World().DestroyNow(parent);
            break;
    }
    RunFrames(3);
    const bool lives = GetParam() == OwnerEnd::Deactivated;
    // Two ticks came before the switch; a living job adds one for each of the three frames, giving
    // 5.
    EXPECT_EQ(ticks, lives ? 5 : 2);
    EXPECT_EQ(job.IsRunning(), lives);
}

INSTANTIATE_TEST_SUITE_P(Ends, OwnedJob,
                         testing::Values(OwnerEnd::Deactivated, OwnerEnd::ComponentDestroyed,
                                         OwnerEnd::ObjectDestroyed, OwnerEnd::ParentDestroyed),
                         OwnerEndName);

TEST_F(RoutineTest, AJobIsKilledInItsOwnWorldAndOutlivesItSafely) {
    int ticks = 0;
    auto counting = [&]() -> Routine {
        for (;;) {
            co_await WaitForSeconds{0.02f};
            ++ticks;
        }
    };
    auto& host = World().CreateObject("host").AddComponent<Host>();
    Job job = JobManager::Make(counting(), host.AsJobOwner());
    auto other = std::make_unique<engine::World>();  // the current world from here on
    // Started while the other world is current, yet it runs in the world of its owner, as the two
    // counts below show.
    job.Start();
    Job unowned = JobManager::Make(counting());
    unowned.Start();
    EXPECT_EQ(other->Routines().RunningCount(), 1) << "an unowned job runs in the current world";
    EXPECT_EQ(world->Routines().RunningCount(), 1);
    job.Kill();
    EXPECT_EQ(world->Routines().RunningCount(), 0);
    EXPECT_FALSE(job.IsRunning());
    // These frames step the fixture's world. The unowned job waits in the other one, so its tick
    // does not come and ticks stays 0.
    RunFrames(3);
    EXPECT_EQ(ticks, 0);

    EXPECT_TRUE(unowned.IsRunning());
    // Ending a world ends its jobs, while the handle lives on: it must answer IsRunning and take
    // Kill with no world behind it.
    other.reset();
    EXPECT_FALSE(unowned.IsRunning());
    unowned.Kill();
}

}  // namespace
