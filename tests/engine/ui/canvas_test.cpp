#include "engine/ui/canvas.hpp"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.hpp"
#include "ui_fixture.hpp"

using engine::Vector2;

namespace {

using CanvasTest = ui_testing::UiFixture;

struct ScaleCase {
    int width, height;
    float match;
    float scale;
    Vector2 canvasSize;  // in canvas units
};

const ScaleCase kScaleCases[] = {
    {540, 960, 0, 0.5f, {1080, 1920}},           // the default window: the reference at half size
    {1440, 1920, 0, 4.0f / 3.0f, {1080, 1440}},  // tablet, width matched: shorter canvas
    {1440, 1920, 1, 1, {1440, 1920}},            // tablet, height matched: wider canvas
    {1080, 2340, 0, 1, {1080, 2340}},            // tall phone: taller canvas
    {2160, 960, 0.5f, 1, {2160, 960}},           // twice as wide and half as tall blend to 1
};

TEST_F(CanvasTest, ScaleFactorAndSizeFollowTheScreen) {
    engine::Canvas& canvas = MakeCanvas();
    for (const ScaleCase& c : kScaleCases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " match " << c.match);
        SetScreen(c.width, c.height);
        canvas.matchWidthOrHeight = c.match;
        canvas.FitScreen();
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-5f);
        const engine::RectTransform& rect = *canvas.Owner().GetComponent<engine::RectTransform>();
        EXPECT_NEAR(rect.GetRect().width, c.canvasSize.x, 1e-2f);
        EXPECT_NEAR(rect.GetRect().height, c.canvasSize.y, 1e-2f);
        const auto corners = rect.GetWorldCorners();
        EXPECT_NEAR(corners[0].x, 0, 1e-2f);
        EXPECT_NEAR(corners[0].y, 0, 1e-2f);
        EXPECT_NEAR(corners[2].x, static_cast<float>(c.width), 1e-2f) << "the canvas covers the screen";
        EXPECT_NEAR(corners[2].y, static_cast<float>(c.height), 1e-2f);
    }
}

TEST_F(CanvasTest, AnchoredElementsFollowAWindowResizeOnTheNextFrame) {
    SetScreen(540, 960);
    engine::Canvas& canvas = MakeCanvas();
    engine::RectTransform& corner =
        MakeRect("closeButton", canvas.GetTransform(), {1, 1}, {1, 1}, {1, 1}, {-30, -30}, {120, 120});
    auto upperRight = [&] { return Vector2(corner.GetWorldCorners()[2]); };
    EXPECT_NEAR(upperRight().x, 540 - 15, 1e-3f);
    EXPECT_NEAR(upperRight().y, 960 - 15, 1e-3f);
    EXPECT_NEAR(corner.GetWorldCorners()[2].x - corner.GetWorldCorners()[1].x, 60, 1e-3f);

    SetScreen(1440, 1920);
    RunFrames(1);
    EXPECT_NEAR(upperRight().x, 1440 - 40, 1e-3f) << "30 units at 4/3 pixels per unit";
    EXPECT_NEAR(upperRight().y, 1920 - 40, 1e-3f);
    EXPECT_NEAR(corner.GetWorldCorners()[2].x - corner.GetWorldCorners()[1].x, 160, 1e-3f);
}

}  // namespace
