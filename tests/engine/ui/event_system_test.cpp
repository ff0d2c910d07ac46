/*
 * Checks how touches in screen pixels are matched to UI graphics and turned into button presses.
 * Tests put images and buttons on the fixture's canvas, then drive the event system directly with
 * pointer downs and ups, or through injected touches and whole frames. Hits are judged by the
 * graphic a raycast returns, presses by counters that the buttons' listeners raise. Positions
 * given to the helpers count from the canvas centre, (540, 960) on screen, while pointer positions
 * count from the screen's lower-left corner.
 */
#include "engine/ui/event_system.hpp"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/input/touch_input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/animated_element.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/raycast_filter.hpp"
#include "ui_fixture.hpp"

using engine::Button;
using engine::EventSystem;
using engine::Image;
using engine::Rect;
using engine::Vector2;

namespace {

// Lets touches through inside a screen rectangle.
class HoleFilter : public engine::Component, public engine::RaycastFilter {
  public:
    Rect hole;
    bool IsRaycastLocationValid(Vector2 screenPoint, const engine::Camera*) const override {
        // False means the graphic does not count as hit here, so the raycast goes on to whatever
        // lies below it.
        return !hole.Contains(screenPoint);
    }
};

class BrokenFilter : public engine::Component, public engine::RaycastFilter {
  public:
    bool IsRaycastLocationValid(Vector2, const engine::Camera*) const override {
        throw std::runtime_error("filter failed");
    }
};

class GameplayFingers : public engine::TouchListener {
  public:
    std::vector<Vector2> downs;
    void OnFingerDown(const engine::Finger& finger) override { downs.push_back(finger.screenPosition); }
};

class EventSystemTest : public ui_testing::UiFixture {
  protected:
    // The base fixture has set the screen size by the time this runs, so the canvas starts out on
    // a 1080 x 1920 screen.
    EventSystemTest() : canvas(MakeCanvas()) {}

    Image& MakeImage(const std::string& name, Vector2 position, Vector2 size) {
        engine::RectTransform& rect = MakeCentred(name, canvas.GetTransform(), position, size);
        return rect.Owner().AddComponent<Image>();
    }
    // The listener keeps a reference to the caller's counter, so that counter must outlive the
    // last press.
    Button& MakeButton(const std::string& name, Vector2 position, Vector2 size, int& presses) {
        Image& image = MakeImage(name, position, size);
        Button& button = image.Owner().AddComponent<Button>();
        button.onClick.AddListener([&presses] { ++presses; });
        return button;
    }
    EventSystem& Events() { return EventSystem::Of(World()); }
    void Tap(Vector2 down, Vector2 up) {
        Events().PointerDown(down);
        Events().PointerUp(up);
    }

    engine::Canvas& canvas;
};

// The button spans 440..640 x 910..1010 on screen.
const Vector2 kOnButton{500, 960};
const Vector2 kOffButton{100, 100};

TEST_F(EventSystemTest, APressIsADownAndAnUpOnTheSameButton) {
    int presses = 0;
    Button& button = MakeButton("ContinueButton", {0, 0}, {200, 100}, presses);
    // The finger lifts at (590, 1000), away from where it landed but still within the button's
    // edges.
    Tap(kOnButton, kOnButton + Vector2(90, 40));
    EXPECT_EQ(presses, 1);
    Tap(kOnButton, kOffButton);
    Tap(kOffButton, kOnButton);
    EXPECT_EQ(presses, 1) << "sliding on or off the button is no press";
    button.interactable = false;
    Tap(kOnButton, kOnButton);
    EXPECT_EQ(presses, 1) << "a button that is not interactable ignores taps";
}

TEST_F(EventSystemTest, EachFingerPressesOnItsOwn) {
    int left = 0;
    int right = 0;
    MakeButton("left", {-300, 0}, {200, 100}, left);
    MakeButton("right", {300, 0}, {200, 100}, right);
    Events().PointerDown({240, 960}, 0);
    Events().PointerDown({840, 960}, 1);
    Events().PointerUp({840, 960}, 1);
    // Finger 0 is released over the right button, which finger 1 has already pressed; if the two
    // fingers were mixed up, one of the counters would be too high.
    Events().PointerUp({840, 960}, 0);
    EXPECT_EQ(right, 1);
    EXPECT_EQ(left, 0) << "finger 0 went down on the left button and came up on the right one";
}

TEST_F(EventSystemTest, TheTopmostRaycastTargetCatchesTheTouch) {
    // Along x, below covers 340 to 740, above 390 to 790 and the badge 390 to 490, so x = 640 hits
    // the first two, 360 the first alone and 440 all three.
    Image& below = MakeImage("below", {0, 0}, {400, 400});
    Image& above = MakeImage("above", {50, 0}, {400, 400});
    Image& child = MakeImage("badge", {-100, 0}, {100, 100});
    child.GetTransform().SetParent(&below.GetTransform());
    EXPECT_EQ(Events().Raycast({640, 960}), &above) << "the later sibling draws on top";
    EXPECT_EQ(Events().Raycast({360, 960}), &below) << "only the earlier one is there";
    EXPECT_EQ(Events().Raycast({440, 960}), &above) << "a child draws with its parent, under later siblings";
    EXPECT_EQ(Events().Raycast({1000, 960}), nullptr);

    above.raycastTarget = false;
    EXPECT_EQ(Events().Raycast({640, 960}), &below);
    above.raycastTarget = true;
    above.Owner().SetActive(false);
    EXPECT_EQ(Events().Raycast({640, 960}), &below);
    above.Owner().SetActive(true);
    // No frame runs between hiding and the raycast, so the element has to stop taking touches at
    // once.
    above.Owner().AddComponent<engine::AnimatedElement>().Hide(true);
    EXPECT_EQ(Events().Raycast({640, 960}), &below) << "a hidden animated element takes no touches";
    EXPECT_FALSE(Events().IsPointerOverUi({1000, 960}));
    EXPECT_TRUE(Events().IsPointerOverUi({640, 960}));
}

TEST_F(EventSystemTest, LaterCanvasesAreAboveAndSortingOrderComesFirst) {
    Image& first = MakeImage("first", {0, 0}, {400, 400});
    engine::Canvas& overlay = MakeCanvas("overlay");
    Image& second = engine::RectTransform::On(World().CreateObject("second", &overlay.GetTransform()))
                        .Owner()
                        .AddComponent<Image>();
    EXPECT_EQ(Events().Raycast({540, 960}), &second);
    // Both images cover the centre; a sorting order under the first canvas's outweighs the overlay
    // having been made later.
    overlay.sortingOrder = -1;
    EXPECT_EQ(Events().Raycast({540, 960}), &first);
}

TEST_F(EventSystemTest, ARaycastFilterLetsTouchesThroughToTheButtonBelow) {
    int presses = 0;
    MakeButton("ContinueButton", {0, 0}, {200, 100}, presses);
    Image& mask = MakeImage("mask", {0, 0}, {1080, 1920});
    // The hole spans 500..600 x 900..1000, so both taps below are within the button's edges but
    // just the first is inside the hole.
    mask.Owner().AddComponent<HoleFilter>().hole = {500, 900, 100, 100};
    Tap({550, 950}, {550, 950});
    EXPECT_EQ(presses, 1) << "inside the hole the button gets the tap";
    Tap({460, 950}, {460, 950});
    EXPECT_EQ(presses, 1) << "outside the hole the mask catches it";
    EXPECT_EQ(Events().Raycast({460, 950}), &mask);
    EXPECT_TRUE(Events().IsPointerOverUi({100, 100})) << "the mask is UI too";
}

TEST_F(EventSystemTest, AFilterThatThrowsIsLoggedAndCatchesTheTouch) {
    Image& below = MakeImage("below", {0, 0}, {400, 400});
    Image& broken = MakeImage("broken", {0, 0}, {400, 400});
    broken.Owner().AddComponent<BrokenFilter>();
    EXPECT_EQ(Events().Raycast({540, 960}), &broken);
    EXPECT_TRUE(log.Contains("filter failed"));
    EXPECT_NE(Events().Raycast({540, 960}), &below);
}

TEST_F(EventSystemTest, ClickByNameTapsTheButtonAtItsCentre) {
    int presses = 0;
    MakeButton("ContinueButton", {100, -200}, {200, 100}, presses);
    EXPECT_TRUE(Events().Click("ContinueButton"));
    EXPECT_EQ(presses, 1);
    EXPECT_FALSE(Events().Click("NoSuchButton"));
    // Made after the button and as large as the screen, so it covers the button's centre at (640,
    // 760).
    MakeImage("blocker", {0, 0}, {1080, 1920});
    EXPECT_FALSE(Events().Click("ContinueButton")) << "something above takes the tap";
    EXPECT_EQ(presses, 1);
}

TEST_F(EventSystemTest, FingersThatStartOnTheUiPressButtonsAndMissGameplay) {
    int presses = 0;
    MakeButton("ContinueButton", {0, 0}, {200, 100}, presses);
    auto& touch = World().GetOrAddSystem<engine::TouchInput>();
    GameplayFingers gameplay;
    touch.AddListener(gameplay);
    touch.Inject(engine::TouchPhase::Down, 0, kOnButton);
    RunFrames(1);
    touch.Inject(engine::TouchPhase::Up, 0, kOnButton);
    touch.Inject(engine::TouchPhase::Down, 1, kOffButton);
    RunFrames(1);
    EXPECT_EQ(presses, 1);
    // The button took finger 0's down, so the listener has heard of finger 1 alone.
    ASSERT_EQ(gameplay.downs.size(), 1u);
    EXPECT_EQ(gameplay.downs[0], kOffButton);
    // The listener is a local and is destroyed before the fixture, so it is taken off first.
    touch.RemoveListener(gameplay);
}

}  // namespace
