/*
 * Checks the shared wait presets: their lengths in seconds, that one preset can serve several
 * routines at once, and when the frame wait resumes.
 */
#include "core/utils/wait_utils.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/routine/job.hpp"
#include "support/engine_fixture.hpp"

using Tallfern::Core::Runtime::Utils::WaitUtils;

namespace {

using WaitUtilsTest = testing_support::EngineFixture;

TEST_F(WaitUtilsTest, OddPresetsCarryTheirOwnValues) {
    EXPECT_FLOAT_EQ(WaitUtils::Wait0p66Sec.seconds, 0.667f);
    EXPECT_FLOAT_EQ(WaitUtils::Wait1p3Sec.seconds, 1.333f);
    EXPECT_FLOAT_EQ(WaitUtils::Text.seconds, 0.08f);
    EXPECT_FLOAT_EQ(WaitUtils::Wait0p25Secs.seconds, 0.25f);
    EXPECT_FLOAT_EQ(WaitUtils::Wait4p65Secs.seconds, 4.65f);
}

TEST_F(WaitUtilsTest, RoutinesSharingAPresetEachWaitItsFullTime) {
    std::vector<double> resumed;
    // The lambda must outlive the routines it starts, because their bodies reach resumed through
    // its captures.
    auto waiter = [&]() -> engine::Routine {
        co_await WaitUtils::Wait0p2Sec;
        resumed.push_back(std::round(Now() * 100) / 100);
    };
    engine::JobManager::Run(waiter());
    engine::JobManager::Run(waiter());
    RunFrames(5);  // 0.1 s
    // Started at 0.1 s while the first two are still waiting on the same preset, so it must resume
    // at 0.1 + 0.2 = 0.3 s and not together with them at 0.2 s.
    engine::JobManager::Run(waiter());
    RunFrames(20);
    EXPECT_THAT(resumed, testing::ElementsAre(0.2, 0.2, 0.3));
}

TEST_F(WaitUtilsTest, WaitForFrameResumesAtTheEndOfTheSameFrame) {
    int ends = 0;
    auto routine = [&]() -> engine::Routine {
        co_await WaitUtils::WaitForFrame;
        ++ends;
    };
    RunFrames(1);
    engine::JobManager::Run(routine());
    // Starting the routine only takes it as far as its wait; the rest runs in the next frame.
    EXPECT_EQ(ends, 0);
    RunFrames(1);
    EXPECT_EQ(ends, 1);
}

}  // namespace
