/*
 * Checks the arithmetic that places a rectangle from its anchors, pivot, anchored position and
 * size delta. The canvas is 1080 x 1920 units, so results can be compared as screen pixels. A
 * table covers freshly made rectangles; later tests change an offset, the pivot, the parent's size
 * or the transform, and check which values are kept and which are worked out anew. The last ones
 * turn and scale rectangles and convert between screen, local and another transform's space.
 */
#include "engine/ui/rect_transform.hpp"

#include <gtest/gtest.h>

#include "engine/scene/scene_object.hpp"
#include "ui_fixture.hpp"

using engine::Rect;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

namespace {

using RectTransformTest = ui_testing::UiFixture;

// A failure is reported at these lines and not at the caller's, so the text has to tell which
// check it was.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// One placement and what follows from it. The size is the anchors' span times the parent's size,
// plus sizeDelta. offsetMin is anchoredPosition - pivot * sizeDelta, and offsetMax is
// anchoredPosition + (1 - pivot) * sizeDelta. For the top bar the width is 1080 - 40 = 1040,
// offsetMin is (0 + 20, -10 - 52) = (20, -62) and offsetMax is (0 - 20, -10 + 0) = (-20, -10).
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect rect;               // local, relative to the pivot
    // The lower-left anchor point plus offsetMin: the top bar's lower edge is at 1920 - 62 = 1858.
    Vector2 worldLowerLeft;  // screen pixels
    Vector2 offsetMin, offsetMax;
    // Counted from the pivot: in the right-edge case the pivot is at x = 1080 - 30 = 1050, so the
    // centre is at 540 - 1050 = -510.
    Vector2 localOfCentre;  // the screen's centre in the rectangle's local units
};

// On a 1080 x 1920 canvas at scale 1, so world space is the canvas's pixel space.
const LayoutCase kLayoutCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     {-50, -50, 100, 100},
     {490, 910},
     {-50, -50},
     {50, 50},
     {0, 0}},
    {"lower-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {200, 50},
     {0, 0, 200, 50},
     {10, 20},
     {10, 20},
     {210, 70},
     {530, 940}},
    {"stretched with margins",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-100, -200},
     {-490, -860, 980, 1720},
     {50, 100},
     {50, 100},
     {-50, -100},
     {0, 0}},
    {"top bar",
     {0, 1},
     {1, 1},
     {0.5f, 1},
     {0, -10},
     {-40, 52},
     {-520, -52, 1040, 52},
     {20, 1858},
     {20, -62},
     {-20, -10},
     {0, -950}},
    {"right edge, pivot right",
     {1, 0.5f},
     {1, 0.5f},
     {1, 0.5f},
     {-30, 0},
     {396, 52},
     {-396, -26, 396, 52},
     {654, 934},
     {-426, -26},
     {-30, 26},
     {-510, 0}},
};

TEST_F(RectTransformTest, AnchorsPivotAndSizePlaceTheRectangle) {
    engine::Canvas& canvas = MakeCanvas();
    for (const LayoutCase& c : kLayoutCases) {
        SCOPED_TRACE(c.name);
        RectTransform& rect = MakeRect(c.name, canvas.GetTransform(), c.anchorMin, c.anchorMax, c.pivot,
                                       c.anchoredPosition, c.sizeDelta);
        const Rect r = rect.GetRect();
        ExpectNear(r.Min(), c.rect.Min(), "rect min");
        ExpectNear(r.Max(), c.rect.Max(), "rect max");
        // Corners run clockwise from the lower left: 0 is lower left, 1 upper left, 2 upper right.
        const auto corners = rect.GetWorldCorners();
        ExpectNear(Vector2(corners[0]), c.worldLowerLeft, "lower-left corner");
        ExpectNear(Vector2(corners[2]), c.worldLowerLeft + Vector2(c.rect.width, c.rect.height),
                   "upper-right corner");
        ExpectNear(Vector2(corners[1]), c.worldLowerLeft + Vector2(0, c.rect.height), "upper-left corner");
        ExpectNear(rect.OffsetMin(), c.offsetMin, "offset min");
        ExpectNear(rect.OffsetMax(), c.offsetMax, "offset max");
        Vector2 local;
        ASSERT_TRUE(rect.ScreenPointToLocalPoint({540, 960}, local));
        ExpectNear(local, c.localOfCentre, "local point of the screen centre");
        EXPECT_TRUE(rect.ContainsScreenPoint(c.worldLowerLeft + Vector2(1, 1)));
        EXPECT_FALSE(rect.ContainsScreenPoint(c.worldLowerLeft - Vector2(1, 1)));
    }
}

TEST_F(RectTransformTest, OffsetsResizeAgainstTheAnchorsAndRoundTrip) {
    engine::Canvas& canvas = MakeCanvas();
    RectTransform& rect =
        MakeRect("panel", canvas.GetTransform(), {0, 0}, {1, 1}, {0.25f, 0.75f}, {0, 0}, {0, 0});
    // The size delta is offsetMax - offsetMin, so it is (-10, -20) after this call and (-40, -60)
    // after the next. The off-centre pivot means the anchored position has to shift each time, to
    // (7.5, 5) and then (0, -25), for the other offset to stay put.
    rect.SetOffsetMin({10, 20});
    rect.SetOffsetMax({-30, -40});
    ExpectNear(rect.OffsetMin(), {10, 20}, "offset min");
    ExpectNear(rect.OffsetMax(), {-30, -40}, "offset max kept while the minimum moved");
    ExpectNear(rect.SizeDelta(), {-40, -60}, "size delta");
    const auto corners = rect.GetWorldCorners();
    ExpectNear(Vector2(corners[0]), {10, 20}, "lower-left sits at the offset from the lower-left anchor");
    ExpectNear(Vector2(corners[2]), {1050, 1880},
               "upper-right sits at the offset from the upper-right anchor");
}

TEST_F(RectTransformTest, PivotAndAnchorChangesKeepTheAnchoredPosition) {
    engine::Canvas& canvas = MakeCanvas();
    RectTransform& rect = MakeCentred("box", canvas.GetTransform(), {100, 0}, {200, 100});
    // The box was centred on (640, 960); with the pivot at its lower-left corner, that corner now
    // sits on the same point.
    rect.SetPivot({0, 0});
    ExpectNear(rect.AnchoredPosition(), {100, 0}, "anchored position after the pivot change");
    ExpectNear(Vector2(rect.GetWorldCorners()[0]), {640, 960}, "the rectangle grows from the pivot");
    // Until the next call the minimum anchor lies beyond the maximum, so the result is checked
    // after both are set. The corner is then at (1080 + 100, 1920 + 0).
    rect.SetAnchorMin({1, 1});
    rect.SetAnchorMax({1, 1});
    ExpectNear(Vector2(rect.GetWorldCorners()[0]), {1180, 1920}, "moved with its anchors");
}

TEST_F(RectTransformTest, ChildrenFollowTheirParentsSize) {
    engine::Canvas& canvas = MakeCanvas();
    RectTransform& parent = MakeCentred("panel", canvas.GetTransform(), {0, 0}, {400, 200});
    RectTransform& fill =
        MakeRect("fill", parent.GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20});
    RectTransform& badge = MakeRect("badge", parent.GetTransform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {50, 50});
    // The parent now spans 240..840 x 810..1110. The fill keeps its size delta of -20 on both
    // axes, and the badge its place at the upper-right anchor.
    parent.SetSizeDelta({600, 300});
    EXPECT_FLOAT_EQ(fill.GetRect().width, 580);
    EXPECT_FLOAT_EQ(fill.GetRect().height, 280);
    ExpectNear(Vector2(badge.GetWorldCorners()[2]), {840, 1110},
               "the badge stays in the parent's upper-right corner");
}

TEST_F(RectTransformTest, AMoveThroughTheTransformBecomesTheAnchoredPosition) {
    engine::Canvas& canvas = MakeCanvas();
    RectTransform& parent = MakeCentred("panel", canvas.GetTransform(), {0, 0}, {400, 200});
    RectTransform& rect =
        MakeRect("hand", parent.GetTransform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    // The parent's lower-left corner is at (540 - 200, 960 - 100) = (340, 860), which leaves (60,
    // 40) as the anchored position.
    rect.GetTransform().SetPosition({400, 900, 0});
    ExpectNear(rect.AnchoredPosition(), {400 - 340, 900 - 860},
               "read back from the parent's lower-left anchor");
    // At 800 wide the parent's left edge moves to 540 - 400 = 140, and the kept 60 brings the hand
    // to x = 200.
    parent.SetSizeDelta({800, 200});
    ExpectNear(Vector2(rect.GetTransform().Position()), {200, 900}, "then kept when the parent grows");
}

TEST_F(RectTransformTest, AnchoredPosition3DCarriesTheLocalDepth) {
    engine::Canvas& canvas = MakeCanvas();
    RectTransform& rect = MakeCentred("box", canvas.GetTransform(), {0, 0}, {10, 10});
    rect.SetAnchoredPosition3D({5, 6, -7});
    EXPECT_EQ(rect.AnchoredPosition3D(), Vector3(5, 6, -7));
    EXPECT_FLOAT_EQ(rect.GetTransform().LocalPosition().z, -7);
    rect.SetAnchoredPosition({1, 2});
    EXPECT_FLOAT_EQ(rect.AnchoredPosition3D().z, -7) << "a 2D set keeps the depth";
}

TEST_F(RectTransformTest, ScreenPointToLocalPointRoundTripsThroughTurnsAndScales) {
    engine::Canvas& canvas = MakeCanvas();
    RectTransform& parent = MakeCentred("turned", canvas.GetTransform(), {-120, 300}, {500, 500});
    // A turn together with uneven scale skews the turned child, so undoing rotation and scale
    // separately would not bring the points back.
    parent.GetTransform().SetLocalEulerAngles({0, 0, 30});
    parent.GetTransform().SetLocalScale({1.5f, 0.5f, 1});
    RectTransform& rect =
        MakeRect("tilted", parent.GetTransform(), {0, 0}, {1, 0}, {0.2f, 0.7f}, {15, 40}, {-100, 80});
    rect.GetTransform().SetLocalEulerAngles({40, 0, -75});  // tilted out of the screen's plane as well
    // The rectangle covers -80..320 x -56..24 in local units. The last two points lie outside it,
    // as the conversion is not limited to the rectangle.
    for (const Vector2 local : {Vector2(0, 0), Vector2(-37.5f, 12), Vector2(200, -60), Vector2(1, 999)}) {
        const Vector3 world = rect.GetTransform().TransformPoint(Vector3(local, 0));
        Vector2 back;
        // The world depth is dropped here, so the call has to find it again from the tilted
        // rectangle's plane.
        ASSERT_TRUE(rect.ScreenPointToLocalPoint({world.x, world.y}, back));
        EXPECT_NEAR(back.x, local.x, 1e-2f);
        EXPECT_NEAR(back.y, local.y, 1e-2f);
    }
    rect.GetTransform().SetLocalEulerAngles({0, 90, 0});
    // With the parent's turn undone, the 90 degrees about y leave the plane parallel to the line
    // of sight, and no single point on it matches a screen point.
    parent.GetTransform().SetLocalEulerAngles({0, 0, 0});
    Vector2 unused;
    EXPECT_FALSE(rect.ScreenPointToLocalPoint({540, 960}, unused))
        << "a rectangle seen edge-on has no local point";
}

TEST_F(RectTransformTest, RelativeBoundsAreInTheOtherTransformsSpace) {
    engine::Canvas& canvas = MakeCanvas();
    RectTransform& mask =
        MakeRect("mask", canvas.GetTransform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    RectTransform& target = MakeCentred("target", canvas.GetTransform(), {100, 200}, {300, 120});
    target.GetTransform().SetLocalEulerAngles({0, 0, 90});
    // Turned by 90 degrees, 300 x 120 becomes 120 x 300 around (100, 200), so x runs from 40 to
    // 160 and y from 50 to 350. The mask's pivot is the screen centre, which makes that the
    // origin.
    const engine::UiBounds bounds = RectTransform::RelativeBounds(mask.GetTransform(), target);
    ExpectNear(Vector2(bounds.min), {40, 50}, "min of the turned rectangle");
    ExpectNear(Vector2(bounds.max), {160, 350}, "max of the turned rectangle");
}

}  // namespace
