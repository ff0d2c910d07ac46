/*
 * Drives a loaded level through app::HitTheBoss, from the first hit to the visible game-over
 * panel.
 */
#include <gtest/gtest.h>

#include "app/debug_controls.hpp"
#include "content/game/game_fixture.hpp"

namespace {

class DebugControlsTest : public game_test::GameFixture {};

TEST_F(DebugControlsTest, HittingTheBossPlaysTheLevelThrough) {
    StartAndLoad();
    app::HitTheBoss(scene);
    EXPECT_EQ(Boss().Hp, 900);
    EXPECT_FALSE(Boss().CheckIsRagdolling()) << "the body went limp";
    trace.clear();
    Frames(2);
    EXPECT_FALSE(Events("impulse").empty()) << "and is thrown a frame later";

    // Nine more hits use up the remaining 900 hit points, bringing Hp to exactly 0.
    for (int i = 0; i < 9; ++i) app::HitTheBoss(scene);
    EXPECT_EQ(Boss().Hp, 0);
    Seconds(3.6f);
    EXPECT_TRUE(Ui().gameOverPanel->IsVisible());
}

}  // namespace
