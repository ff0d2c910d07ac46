/*
 * Checks how a canvas turns the screen size into a scale and lays out the rectangles below it. One
 * table gives the scale and canvas size for several screens, and another changes a small scene in
 * many ways and states where its elements must be one frame later. Rectangle sizes and anchored
 * positions are in canvas units while world corners are in screen pixels, so expected corners
 * include the scale. Corner 0 is the lower left, 1 the upper left and 2 the upper right.
 */
#include "engine/ui/canvas.hpp"

#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/scene_object.hpp"
#include "ui_fixture.hpp"

using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

using CanvasTest = ui_testing::UiFixture;

// One screen and the canvas it must give. The canvas size is the screen size divided by the scale:
// 1440 x 1920 at 4/3 gives 1080 x 1440.
struct ScaleCase {
    int width, height;
    float match;
    float scale;
    Vector2 canvasSize;  // in canvas units
};

// The numbers are for a reference of 1080 x 1920. A match of 0 takes the width ratio and 1 the
// height ratio. In the last row the ratios are 2 and 0.5, and an even blend gives 1 because it
// multiplies their square roots; a plain average would give 1.25.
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
        // Fits the canvas at once, after the match is set, so no frame has to run before the
        // checks.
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
    // The scale is 540 / 1080 = 0.5, so the offset of 30 units is 15 pixels and the 120-unit width
    // is 60.
    EXPECT_NEAR(upperRight().x, 540 - 15, 1e-3f);
    EXPECT_NEAR(upperRight().y, 960 - 15, 1e-3f);
    EXPECT_NEAR(corner.GetWorldCorners()[2].x - corner.GetWorldCorners()[1].x, 60, 1e-3f);

    SetScreen(1440, 1920);
    // The new size takes effect when a frame runs. The scale becomes 1440 / 1080 = 4/3, which
    // makes the width 120 x 4/3 = 160 pixels.
    RunFrames(1);
    EXPECT_NEAR(upperRight().x, 1440 - 40, 1e-3f) << "30 units at 4/3 pixels per unit";
    EXPECT_NEAR(upperRight().y, 1920 - 40, 1e-3f);
    EXPECT_NEAR(corner.GetWorldCorners()[2].x - corner.GetWorldCorners()[1].x, 160, 1e-3f);
}

// A canvas scaled 1 on the 1080 x 1920 screen (its reference is half as tall, matched by the width)
// with a centred panel, a badge in the panel's upper-right corner and, under a plain inactive object
// at the canvas's centre, a tag whose lower-left corner is its pivot.
struct Hud {
    engine::Canvas& canvas;
    RectTransform& canvasRect;
    RectTransform& panel;
    RectTransform& badge;
    engine::SceneObject& holder;
    RectTransform& tag;
};

// One change to the scene and where things must be after the next frame. The badge is known by its
// upper-right corner and the tag by its lower-left one because those are their pivots.
struct RelayoutCase {
    const char* name;
    std::function<void(Hud&)> change;
    Vector2 badgeUpperRight;  // screen pixels, after the next frame
    Vector2 tagLowerLeft;
    Vector2 badgeAnchoredPosition;
    std::function<void(Hud&)> setup = nullptr;  // before the layout settles, when given
};

// Unchanged, the panel spans 340 to 740 by 860 to 1060, which puts the badge at (740, 1060) and
// the tag at the centre, (540, 960). A scale of 2 doubles the panel about the centre, giving (940,
// 1160). The smaller 200 x 100 rectangle has its corner at (640, 1010). Moving the badge changes
// its anchored position by the distance from the panel's corner: 700 - 740 = -40 and 1000 - 1060 =
// -60. Hand-made changes to the canvas itself are undone by the frame.
const RelayoutCase kRelayoutCases[] = {
    {"nothing", [](Hud&) {}, {740, 1060}, {540, 960}, {0, 0}},
    {"screen resized", [](Hud&) {
         // Only the static screen size changes here, and the frame has to notice it. The scale
         // drops to 0.5, which halves the pixel positions.
         engine::Screen::width = 540;
         engine::Screen::height = 960;
     }, {370, 530}, {270, 480}, {0, 0}},
    {"reference resolution halved", [](Hud& h) { h.canvas.referenceResolution = {540, 960}; }, {940, 1160},
     {540, 960}, {0, 0}},
    {"matched by the height", [](Hud& h) { h.canvas.matchWidthOrHeight = 1; }, {940, 1160}, {540, 960}, {0, 0}},
    {"badge put under the canvas, keeping its local pose",
     [](Hud& h) { h.badge.GetTransform().SetParent(&h.canvas.GetTransform(), false); }, {1080, 1920}, {540, 960},
     {0, 0}},
    {"panel's rectangle destroyed: the canvas no longer reaches the badge, which stays",
     [](Hud& h) { h.panel.Owner().GetWorld().DestroyNow(h.panel); }, {740, 1060}, {540, 960}, {0, 0}},
    {"panel's rectangle destroyed while its object holds a smaller one: the badge goes in that one",
     [](Hud& h) { h.panel.Owner().GetWorld().DestroyNow(h.panel); }, {640, 1010}, {540, 960}, {0, 0},
     [](Hud& h) { h.panel.Owner().AddComponent<RectTransform>().SetSizeDelta({200, 100}); }},
    {"holder given a rectangle while inactive: the tag is placed in it",
     [](Hud& h) { RectTransform::On(h.holder); }, {740, 1060}, {490, 910}, {0, 0}},
    {"badge moved through its Transform",
     [](Hud& h) { h.badge.GetTransform().SetPosition({700, 1000, 0}); }, {700, 1000}, {540, 960}, {-40, -60}},
    // Fine enough that taking the anchors' reference off and back on rounds differently.
    {"badge moved finely through its local position",
     [](Hud& h) { h.badge.GetTransform().SetLocalPosition({0.123456f, 0.654321f, 0}); },
     {540.123456f, 960.654321f}, {540, 960}, {0.123456f - 200, 0.654321f - 100}},
    {"panel grown, then the badge moved through its Transform",
     [](Hud& h) {
         // The growth moves the panel's corner to (840, 1110) before the badge is placed, so x =
         // 850 must be read as 10 from the new corner, not 110 from the old one.
         h.panel.SetSizeDelta({600, 300});
         h.badge.GetTransform().SetPosition({850, 1110, 0});
     },
     {850, 1110}, {540, 960}, {10, 0}},
    {"canvas's rectangle resized by hand", [](Hud& h) { h.canvasRect.SetSizeDelta({100, 100}); }, {740, 1060},
     {540, 960}, {0, 0}},
    {"canvas's object moved by hand", [](Hud& h) { h.canvas.GetTransform().SetLocalPosition({0, 0, 0}); },
     {740, 1060}, {540, 960}, {0, 0}},
};

TEST_F(CanvasTest, AFrameLaysOutAgainAfterWhateverChangedTheLayout) {
    for (const RelayoutCase& c : kRelayoutCases) {
        SCOPED_TRACE(c.name);
        // Set again for each case, since one of them changes the screen size.
        SetScreen(1080, 1920);
        engine::Canvas& canvas = MakeCanvas();
        // Half the usual height, so that matching by height gives 1920 / 960 = 2 while matching by
        // width gives 1. With 1920 both would be 1 and that case would change nothing.
        canvas.referenceResolution = {1080, 960};
        canvas.FitScreen();
        RectTransform& panel = MakeCentred("panel", canvas.GetTransform(), {0, 0}, {400, 200});
        RectTransform& badge = MakeRect("badge", panel.GetTransform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
        engine::SceneObject& holder = World().CreateObject("holder", &canvas.GetTransform());
        holder.SetActive(false);
        RectTransform& tag = MakeRect("tag", holder.GetTransform(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {10, 10});
        Hud hud{canvas, *canvas.Owner().GetComponent<RectTransform>(), panel, badge, holder, tag};
        // Runs before the layout settles, so what it adds is part of the starting state and not of
        // the change under test.
        if (c.setup) c.setup(hud);
        // Two frames: the first lays everything out, the second finds nothing changed.
        RunFrames(2);
        // Held as Transforms because two cases destroy the panel's RectTransform while its object
        // lives on. After the change, panel and hud.panel may dangle and must not be used.
        const engine::Transform* placed[] = {&canvas.GetTransform(), &panel.GetTransform(), &badge.GetTransform(),
                                             &holder.GetTransform(), &tag.GetTransform()};

        c.change(hud);
        RunFrames(1);

        const Vector2 upperRight(badge.GetWorldCorners()[2]);
        EXPECT_NEAR(upperRight.x, c.badgeUpperRight.x, 1e-3f);
        EXPECT_NEAR(upperRight.y, c.badgeUpperRight.y, 1e-3f);
        const Vector2 lowerLeft(tag.GetWorldCorners()[0]);
        EXPECT_NEAR(lowerLeft.x, c.tagLowerLeft.x, 1e-3f);
        EXPECT_NEAR(lowerLeft.y, c.tagLowerLeft.y, 1e-3f);
        EXPECT_NEAR(badge.AnchoredPosition().x, c.badgeAnchoredPosition.x, 1e-3f);
        EXPECT_NEAR(badge.AnchoredPosition().y, c.badgeAnchoredPosition.y, 1e-3f);
        // What the frame left is what laying the whole canvas out again gives.
        Vector3 before[5];
        // The comparison is exact, with no tolerance: a full layout must give the very same floats
        // the frame left, so a rounding drift between the two ways shows up. The array size and
        // both loops must match the number of entries in placed.
        for (int i = 0; i < 5; ++i) before[i] = placed[i]->LocalPosition();
        canvas.Owner().GetComponent<RectTransform>()->ForceUpdateRectTransforms();
        for (int i = 0; i < 5; ++i) EXPECT_EQ(placed[i]->LocalPosition(), before[i]) << placed[i]->Owner().Name();

        // Removes the whole tree so that the next case starts with a single new canvas.
        World().DestroyNow(canvas.Owner());
        RunFrames(1);
    }
}

}  // namespace
