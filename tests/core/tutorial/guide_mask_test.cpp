/*
 * Checks a full-screen mask that leaves one rectangular hole over a target, both as geometry and
 * as a filter for touches. The fixture puts a button beneath the mask; the tests call Play with a
 * target rectangle, then read the mesh vertices or tap screen points and count button presses.
 * Mesh positions are measured from the canvas centre and taps in screen pixels from the lower left
 * corner, so the two differ by (540, 960).
 */
#include "core/tutorial/guide_mask.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/screen/screen.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "support/engine_fixture.hpp"

using engine::RectTransform;
using engine::Vector2;
using Tallfern::Core::Runtime::Tutorial::GuideMask;

namespace {

// A 1080 x 1920 screen-space canvas with a button and, above it, a full-screen mask that starts
// hidden, as a tutorial scene authors it.
class GuideMaskTest : public testing_support::EngineFixture {
  protected:
    GuideMaskTest() {
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        engine::SceneObject& cameraObject = World().CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        mainCamera = &cameraObject.AddComponent<engine::Camera>();

        engine::SceneObject& canvas = World().CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& buttonObject = World().CreateObject("weaponButton", &canvas.GetTransform());
        button = &RectTransform::On(buttonObject);
        button->SetSizeDelta({300, 120});
        button->SetAnchoredPosition({100, 200});  // spans 490..790 x 1100..1220 on screen
        buttonObject.AddComponent<engine::Image>();
        buttonObject.AddComponent<engine::Button>().onClick.AddListener([this] { ++presses; });

        engine::SceneObject& maskObject = World().CreateObject("guideMask", &canvas.GetTransform());
        // Switched off before the component is added, so that Play is what first activates the
        // mask; the test of Self and camera relies on that.
        maskObject.SetActive(false);
        RectTransform& maskRect = RectTransform::On(maskObject);
        // Anchors on opposite corners with a zero size delta stretch the mask over the whole
        // canvas, which puts its outer vertices at ±540 and ±960.
        maskRect.SetAnchorMin({0, 0});
        maskRect.SetAnchorMax({1, 1});
        maskRect.SetSizeDelta({0, 0});
        mask = &maskObject.AddComponent<GuideMask>();
        mask->SetColor({0, 0, 0, 0.7f});
        mask->_targetArea =
            &RectTransform::On(World().CreateObject("targetArea", &maskObject.GetTransform()));
    }
    ~GuideMaskTest() override {
        engine::Screen::width = savedWidth;
        engine::Screen::height = savedHeight;
    }

    // Presses and releases at one point and returns how many clicks the button got from it: 1 when
    // the touch reached the button, 0 when the mask took it or the button was not there.
    int Tap(Vector2 point) {
        const int before = presses;
        engine::EventSystem& events = engine::EventSystem::Of(World());
        events.PointerDown(point);
        events.PointerUp(point);
        return presses - before;
    }
    std::vector<Vector2> Positions() {
        std::vector<Vector2> out;
        for (const engine::UiVertex& v : mask->Mesh().Vertices()) out.push_back(v.position);
        return out;
    }

    // Member initialisers run before the constructor body, so these two hold the size from before
    // the fixture set its own. The destructor puts it back because the screen size is static and
    // outlives the test.
    int savedWidth = engine::Screen::width;
    int savedHeight = engine::Screen::height;
    engine::Camera* mainCamera = nullptr;
    RectTransform* button = nullptr;
    GuideMask* mask = nullptr;
    int presses = 0;
};

void ExpectNear(const std::vector<Vector2>& actual, const std::vector<Vector2>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3f) << "vertex " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3f) << "vertex " << i;
    }
}

// The button's centre, 540 + 100 by 960 + 200. The second point is near the button's lower left
// corner: still on it, but outside the 60 x 60 icon that one test uses as its target.
const Vector2 kInsideHole{640, 1160};
const Vector2 kOnButtonOutsideHole{500, 1110};

TEST_F(GuideMaskTest, MeshIsEightVerticesAroundTheHoleInBandOrder) {
    mask->Play(button);
    // The target spans 100 ± 150 by 200 ± 60 from the centre, hence -50..250 by 140..260. Vertices
    // 0, 3, 5 and 7 are the canvas corners; 1, 2, 4 and 6 are the hole's.
    const std::vector<Vector2> expected{{-540, -960}, {-50, 140}, {250, 140}, {540, -960},
                                        {250, 260},   {540, 960}, {-50, 260}, {-540, 960}};
    ExpectNear(Positions(), expected);
    // Two triangles for each band, in the order bottom, right, top, left. None of them covers the
    // rectangle 1, 2, 4, 6, and that gap is the hole.
    const std::vector<uint32_t> triangles{0, 1, 2, 2, 3, 0, 3, 2, 4, 4, 5, 3,
                                          6, 7, 5, 5, 4, 6, 7, 6, 1, 1, 0, 7};
    EXPECT_EQ(mask->Mesh().Indices(), triangles);
    for (const engine::UiVertex& v : mask->Mesh().Vertices()) {
        EXPECT_EQ(v.color, (engine::Color{0, 0, 0, 0.7f}));
        EXPECT_EQ(v.uv, Vector2(0, 0));
    }
}

TEST_F(GuideMaskTest, PlayShowsTheMaskAndTouchesPassOnlyInsideTheHole) {
    EXPECT_EQ(Tap(kInsideHole), 1) << "hidden, the mask is not in the way";
    mask->Play(button);
    EXPECT_TRUE(mask->Owner().ActiveSelf());
    EXPECT_EQ(Tap(kInsideHole), 1);
    EXPECT_EQ(Tap(kOnButtonOutsideHole), 1) << "the hole covers the whole button";
    EXPECT_EQ(Tap({100, 100}), 0);
    EXPECT_EQ(engine::EventSystem::Of(World()).Raycast({100, 100}), mask) << "the mask catches the rest";
    // The answer is about the mask itself: false means it does not take the touch, which then goes
    // on to the button below.
    EXPECT_FALSE(mask->IsRaycastLocationValid(kInsideHole, nullptr));
    EXPECT_TRUE(mask->IsRaycastLocationValid({100, 100}, nullptr));

    mask->Close();
    EXPECT_FALSE(mask->Owner().ActiveSelf());
}

TEST_F(GuideMaskTest, ASmallerAreaOnlyLetsTouchesThroughItself) {
    button->SetSizeDelta({300, 120});
    engine::SceneObject& icon = World().CreateObject("icon", &button->GetTransform());
    RectTransform& iconRect = RectTransform::On(icon);
    iconRect.SetSizeDelta({60, 60});  // 610..670 x 1130..1190
    mask->Play(&iconRect);
    EXPECT_EQ(Tap({640, 1160}), 1);
    EXPECT_EQ(Tap(kOnButtonOutsideHole), 0) << "on the button but outside the spotlight";
}

TEST_F(GuideMaskTest, PlayWithNoTargetCoversEverything) {
    mask->Play(button);
    mask->Play(nullptr);
    RunFrames(1);
    EXPECT_TRUE(mask->Owner().ActiveSelf());
    const std::vector<Vector2> p = Positions();
    // With the four hole corners together at the centre the hole has no area and the bands meet,
    // so nothing is left uncovered.
    for (int hole : {1, 2, 4, 6}) EXPECT_EQ(p[static_cast<size_t>(hole)], Vector2(0, 0)) << "vertex " << hole;
    EXPECT_EQ(mask->_targetArea->AnchoredPosition(), Vector2(1000, 1000));
    for (const Vector2 point : {kInsideHole, kOnButtonOutsideHole, Vector2(1, 1), Vector2(1079, 1919)})
        EXPECT_EQ(engine::EventSystem::Of(World()).Raycast(point), mask);
    EXPECT_EQ(Tap(kInsideHole), 0);
}

TEST_F(GuideMaskTest, TheHoleStaysWhereItWasPlacedWhenTheTargetMoves) {
    mask->Play(button);
    const std::vector<Vector2> placed = Positions();
    // Moves the button to 215..265 by 435..485 on screen, clear of the old hole, so the tap below
    // passes the mask but finds no button.
    button->SetAnchoredPosition({-300, -500});
    button->SetSizeDelta({50, 50});
    RunFrames(3);
    EXPECT_EQ(Positions(), placed);
    EXPECT_EQ(Tap(kInsideHole), 0) << "the button left the hole";
}

TEST_F(GuideMaskTest, AnInactiveAreaClosesTheHole) {
    mask->Play(button);
    mask->_targetArea->Owner().SetActive(false);
    RunFrames(1);
    const std::vector<Vector2> p = Positions();
    for (int hole : {1, 2, 4, 6}) EXPECT_EQ(p[static_cast<size_t>(hole)], Vector2(0, 0)) << "vertex " << hole;
    mask->_targetArea->Owner().SetActive(true);
    RunFrames(1);
    EXPECT_NEAR(Positions()[4].x, 250, 1e-3f) << "and opens again";
    EXPECT_NEAR(Positions()[4].y, 260, 1e-3f);
}

TEST_F(GuideMaskTest, InitTakesTheMainCameraAndBecomesSelf) {
    mask->Play(button);  // the first activation creates and initialises it
    EXPECT_EQ(GuideMask::Self.Get(), mask);
    EXPECT_EQ(mask->camera.Get(), mainCamera);
}

}  // namespace
