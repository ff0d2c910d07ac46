/*
 * Checks how a screen of a fixed shape is placed in a window, how window points turn into screen
 * points, and what the global Screen reports with and without a window. Expected frames list the
 * window size, then the screen's corner, then its size, all in whole pixels.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/screen/screen.hpp"

namespace {

using engine::ScreenFrame;
using engine::Vector2;

// A 9:16 screen in windows of every shape: as large as fits, in the middle; a window of its own
// shape is all screen.
TEST(ScreenFrameTest, APortraitScreenFitsInTheMiddleOfAnyWindow) {
    // Width over height. In a 960x540 window the height is the limit: 540 * 9 / 16 = 303.75 gives
    // 304 wide, and (960 - 304) / 2 = 328 on the left.
    constexpr float kPortrait = 9.0f / 16.0f;
    const struct Case {
        int windowWidth, windowHeight;
        ScreenFrame frame;
    } cases[] = {
        {540, 960, {540, 960, 0, 0, 540, 960}},
        {1080, 1920, {1080, 1920, 0, 0, 1080, 1920}},
        {960, 540, {960, 540, 328, 0, 304, 540}},
        {1920, 1080, {1920, 1080, 656, 0, 608, 1080}},
        {1536, 2048, {1536, 2048, 192, 0, 1152, 2048}},
        {1080, 2340, {1080, 2340, 0, 210, 1080, 1920}},
        {541, 960, {541, 960, 0, 0, 540, 960}},
    };
    for (const Case& c : cases) {
        const ScreenFrame frame = ScreenFrame::Fit(c.windowWidth, c.windowHeight, kPortrait);
        const std::string window = std::to_string(c.windowWidth) + "x" + std::to_string(c.windowHeight);
        EXPECT_EQ(frame, c.frame) << window << ": the screen is " << frame.width << "x" << frame.height << " at "
                                  << frame.x << "," << frame.y;
    }
    EXPECT_EQ(ScreenFrame::Fit(960, 540, 0), (ScreenFrame{960, 540, 0, 0, 960, 540})) << "no shape: all screen";
}

// The corner is subtracted, so 632 becomes 632 - 328 = 304. That far edge still counts as inside,
// and points outside are converted too, without clamping.
TEST(ScreenFrameTest, WindowPointsAreScreenPointsFromTheScreensCorner) {
    const ScreenFrame frame = ScreenFrame::Fit(960, 540, 9.0f / 16.0f);
    const struct Case {
        Vector2 window, screen;
        bool inside;
    } cases[] = {
        {{328, 0}, {0, 0}, true},
        {{632, 540}, {304, 540}, true},
        {{480, 270}, {152, 270}, true},
        {{100, 270}, {-228, 270}, false},
        {{700, 10}, {372, 10}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frame.ToScreen(c.window), c.screen) << c.window.x << "," << c.window.y;
        EXPECT_EQ(frame.Contains(c.window), c.inside) << c.window.x << "," << c.window.y;
    }
}

TEST(ScreenFrameTest, AScreenWithNoWindowIsItsOwnWindow) {
    engine::Screen::ShowIn(ScreenFrame::Fit(960, 540, 9.0f / 16.0f));
    EXPECT_EQ(engine::Screen::width, 304);
    EXPECT_EQ(engine::Screen::height, 540);
    EXPECT_EQ(engine::Screen::Frame().x, 328);
    // From here the frame comes from width and height themselves, with its corner at 0,0.
    engine::Screen::LeaveWindow();
    engine::Screen::width = 540;
    engine::Screen::height = 960;
    EXPECT_EQ(engine::Screen::Frame(), (ScreenFrame{540, 960, 0, 0, 540, 960}));
}

}  // namespace
