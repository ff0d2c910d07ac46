/*
 * Drives the hand overlay through simulated frames, fingers and mouse moves, and checks where the
 * hand is, which picture it shows and when it hides. The hand's settings are static, so the
 * fixture resets them around each test. A test normally sets what it needs, calls Build, whose
 * start-up frame applies the settings, and then places finger events on a clock that starts one
 * frame later. A derived fixture reads back the lines drawn for the frame rectangle. The built-in
 * pictures are checked separately, without a world.
 */
#include "overlay/hand_controller.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "engine/input/touch_input.hpp"
#include "engine/render/camera.hpp"
#include "engine/screen/screen.hpp"
#include "engine/time/random.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "engine/ui/ui_fixture.hpp"
#include "overlay/drawing.hpp"
#include "overlay/hand_overlay.hpp"
#include "overlay/hand_sprites.hpp"

using engine::TouchPhase;
using engine::Vector2;

namespace {

// How long the hand stays after its lifted picture returns: a finger that goes up at 0.2 leaves
// the hand visible until 0.2 + 0.1 + 0.3 = 0.6.
constexpr float kTapTime = 0.3f;
constexpr Vector2 kSpriteSize{40, 80};

std::shared_ptr<engine::Sprite> TestSprite(const std::string& name, Vector2 pivot) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    // One white pixel is enough, because the size of the picture comes from the sprite's rect and
    // not from the texture.
    sprite->texture = std::make_shared<engine::Texture>(engine::Texture{name, 1, 1, {255, 255, 255, 255}});
    sprite->rect = {0, 0, kSpriteSize.x, kSpriteSize.y};
    sprite->pivot = pivot;
    return sprite;
}

// Hand type i has the pictures "up<i>" and "down<i>"; the pressed pictures' pivots tell them apart.
HandSprites TestSprites(int types) {
    HandSprites sprites;
    for (int i = 0; i < types; ++i) {
        sprites.fingerUp.push_back(TestSprite("up" + std::to_string(i), {0.5f, 0.5f}));
        // Type 0 gets the pivot (0.1, 0.9) and type 1 gets (0.2, 0.9), while the released pictures
        // share the centre.
        sprites.fingerDown.push_back(TestSprite("down" + std::to_string(i), {0.1f * (i + 1), 0.9f}));
    }
    return sprites;
}

// Keeps the controller under test and a clock relative to its start-up. The helpers look objects
// up afresh on each call, so they stay valid when a test replaces the world and builds again.
class HandControllerTest : public ui_testing::UiFixture {
  protected:
    HandControllerTest() { ResetSettings(); }
    // Resets again at the end because static settings would outlive the world and reach whatever
    // runs next in the process. The log check makes each test of this fixture fail on a logged
    // error, even if its own checks passed.
    ~HandControllerTest() override {
        ResetSettings();
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "nothing the hand does may fail";
    }

    // These are the values a test starts from: nothing shown, nothing followed, and the first hand
    // type, counted from one.
    static void ResetSettings() {
        HandController::isShowHand = false;
        HandController::isHandShadow = false;
        HandController::isHandFollowMouse = false;
        HandController::handOffset = {0, 0};
        HandController::handRotation = 0;
        HandController::isFrame16x9 = false;
        HandController::frameSize = {9, 16};
        HandController::handTypeIndex = 1;
    }

    // Builds the overlay and runs its start-up frame; the next frame is at time 0.
    void Build(int types = 2) {
        engine::SceneObject& cameraObject = World().CreateObject("Camera");
        cameraObject.SetTag(engine::Camera::kMainCameraTag);
        cameraObject.AddComponent<engine::Camera>();
        controller = BuildHandOverlay(World(), TestSprites(types), kTapTime).GetComponent<HandController>();
        RunFrames(1);
        // The start-up frame has already run, so time 0 is the frame after it and Elapsed() is one
        // frame below zero when Build returns. That leaves room for FingerAt(0, ...) to inject its
        // event before time 0.
        start = Now() + kDt;
    }

    // One world at a time: the old one goes first. Start-up leaves a 0-based index in
    // handTypeIndex, which a second start-up would refuse as a type.
    void NewWorld() {
        // From here until the next Build, controller still points into the world that was
        // destroyed and must not be used.
        world.reset();
        world = std::make_unique<engine::World>();
        ResetSettings();
    }
    engine::TouchInput& Touch() { return World().GetOrAddSystem<engine::TouchInput>(); }
    // Found by object name, so renaming handTrans or handImg in the overlay breaks these helpers.
    engine::SceneObject& Hand() { return controller->GetTransform().Find("handTrans")->Owner(); }
    engine::Image& Picture() {
        return *Hand().GetTransform().Find("handImg")->Owner().GetComponent<engine::Image>();
    }
    bool Shown() { return Hand().ActiveSelf(); }
    std::string SpriteName() { return Picture().GetSprite() ? Picture().GetSprite()->name : "none"; }
    Vector2 HandPoint() { return Vector2(Hand().GetTransform().Position()); }
    engine::ParticleEffect& Click() { return *controller->clickEff; }

    // Seconds since time 0.
    double Elapsed() const { return Now() - start; }
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise cost
    // an extra frame. A time that has already been reached runs nothing; the clock never goes
    // back.
    void RunTo(double time) {
        while (Elapsed() < time - 1e-6) RunFrames(1);
    }
    // The finger event is delivered in the frame at `time`.
    void FingerAt(double time, TouchPhase phase, Vector2 point) {
        // Stops one frame early, so that the injected event is waiting when the frame at `time`
        // runs. The time must therefore still lie ahead: otherwise no frame runs and the event
        // stays queued.
        RunTo(time - kDt);
        Touch().Inject(phase, 0, point);
        RunTo(time);
    }
    void MoveMouse(Vector2 screenPoint) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = static_cast<int>(screenPoint.x);
        // SDL counts y down from the top of the window and screen points count up from the bottom:
        // on a screen 1920 high, y = 200 is sent as 1720.
        e.motion.y = engine::Screen::height - static_cast<int>(screenPoint.y);
        Touch().HandleSdlEvent(e);
    }

    // Owned by the world, not by the fixture.
    HandController* controller = nullptr;
    double start = 0;
};

void ExpectPoint(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

// Goes through a whole touch, with pointer, press, drag and release, and looks at the hand after
// each frame, so a flash of a single frame would be caught too.
TEST_F(HandControllerTest, WithTheInitialSettingsTheHandNeverShows) {
    Build();
    EXPECT_FALSE(Shown()) << "at start-up";
    // Taken before any input, as the reference for the final check that the hand stayed in place.
    const Vector2 authored = HandPoint();
    MoveMouse({100, 200});
    Touch().Inject(TouchPhase::Down, 0, {300, 400});
    for (int i = 0; i < 20; ++i) {
        Touch().Inject(TouchPhase::Move, 0, {300.0f + i * 10, 400});
        RunFrames(1);
        ASSERT_FALSE(Shown()) << "while held, frame " << i;
    }
    Touch().Inject(TouchPhase::Up, 0, {500, 400});
    // Continues well after the release, because the hand's routines act with a delay.
    for (int i = 0; i < 40; ++i) {
        RunFrames(1);
        ASSERT_FALSE(Shown()) << "after the finger went up, frame " << i;
    }
    EXPECT_FALSE(Click().IsAlive());
    ExpectPoint(HandPoint(), authored, "the hand never moved");
}

TEST_F(HandControllerTest, AFingerThatCannotBeMappedOntoTheRectangleShowsNothing) {
    HandController::isShowHand = true;
    Build();
    controller->GetTransform().SetLocalScale({0, 0, 0});  // flattened: no screen point maps back
    FingerAt(0, TouchPhase::Down, {300, 400});
    // Goes past the tenth of a second after which a press would play the click, so its absence
    // means something.
    RunTo(0.2);
    EXPECT_FALSE(Shown());
    EXPECT_FALSE(Click().IsAlive());
}

struct TouchCase {
    const char* name;
    // Seconds after the finger went down.
    double upTime;
};

// The pressed picture lasts as long as the finger is held, however short the touch.
const TouchCase kTouches[] = {{"held half a second", 0.5}, {"a tap of one frame", 0.02}};

// For the long touch the pressed picture runs from 0.1 to 0.6 and the hand hides at 0.9. The tap
// ends at 0.02, before the press is even shown, yet it still gets the picture from 0.1 to 0.12 and
// hides at 0.42.
TEST_F(HandControllerTest, TheHandPressesATenthAfterTheFingerGoesDownAndLiftsATenthAfterItGoesUp) {
    for (const TouchCase& c : kTouches) {
        SCOPED_TRACE(c.name);
        NewWorld();
        HandController::isShowHand = true;
        Build();
        const Vector2 finger{300, 500};
        FingerAt(0, TouchPhase::Down, finger);
        EXPECT_TRUE(Shown());
        EXPECT_EQ(SpriteName(), "up0");
        ExpectPoint(HandPoint(), finger, "at the finger");
        // The clock only runs forward, so the release has to be injected in its place in time:
        // before the press for the tap, and after it, further down, for the long touch.
        if (c.upTime < 0.1) FingerAt(c.upTime, TouchPhase::Up, finger);
        RunTo(0.08);
        EXPECT_EQ(SpriteName(), "up0");
        EXPECT_FALSE(Click().IsAlive());
        RunTo(0.1);
        EXPECT_EQ(SpriteName(), "down0");
        ASSERT_TRUE(Click().IsAlive()) << "the click plays with the press";
        ExpectPoint(Vector2(Click().GetTransform().Position()), finger, "the click is at the hand");
        if (c.upTime > 0.1) FingerAt(c.upTime, TouchPhase::Up, finger);
        // For the tap this is 0.1, the time already reached, so no frame runs and the same picture
        // is checked again.
        RunTo(c.upTime + 0.08);
        EXPECT_EQ(SpriteName(), "down0");
        RunTo(c.upTime + 0.1);
        EXPECT_EQ(SpriteName(), "up0");
        // Checks shortly before the deadline and then on it, which pins the hiding to one moment
        // rather than to "some time later".
        RunTo(c.upTime + 0.1 + kTapTime - 0.02);
        EXPECT_TRUE(Shown());
        RunTo(c.upTime + 0.1 + kTapTime);
        EXPECT_FALSE(Shown());
    }
}

TEST_F(HandControllerTest, TheHandFollowsAHeldFingerAndStaysWhereItWentUp) {
    HandController::isShowHand = true;
    Build();
    FingerAt(0, TouchPhase::Down, {300, 500});
    // Injected directly, so it is delivered by the very next frame.
    Touch().Inject(TouchPhase::Move, 0, {320, 560});
    RunFrames(1);
    ExpectPoint(HandPoint(), {320, 560}, "moved with the finger");
    // The release is at a point the finger had not reported before, so the hand must take its
    // position from the up event too.
    FingerAt(0.2, TouchPhase::Up, {400, 600});
    ExpectPoint(HandPoint(), {400, 600}, "where the finger went up");
    // Shortly before the hand hides at 0.6, the last stretch in which it could still drift away.
    RunTo(0.2 + 0.1 + kTapTime - 0.02);
    ExpectPoint(HandPoint(), {400, 600}, "the mouse pointer is not followed");
}

// The second touch does not cancel the first one's routine. Both run side by side: the new press
// shows its picture at 0.5, and the old routine hides the hand at 0.6 under the held finger.
TEST_F(HandControllerTest, AnUpRoutineStillHidesTheHandWhenTheFingerIsDownAgain) {
    HandController::isShowHand = true;
    Build();
    FingerAt(0, TouchPhase::Down, {300, 500});
    FingerAt(0.2, TouchPhase::Up, {300, 500});  // its routine hides the hand at 0.6
    FingerAt(0.4, TouchPhase::Down, {600, 700});
    EXPECT_TRUE(Shown());
    RunTo(0.5);
    EXPECT_EQ(SpriteName(), "down0");
    RunTo(0.58);
    EXPECT_TRUE(Shown());
    RunTo(0.6);
    EXPECT_FALSE(Shown()) << "hidden although the finger is held";
    FingerAt(0.7, TouchPhase::Up, {600, 700});
    // Comes while the routine of the release at 0.7 is still pending, since that one would hide
    // the hand at 1.1.
    FingerAt(0.8, TouchPhase::Down, {200, 300});
    EXPECT_TRUE(Shown()) << "shown again by the next finger down";
    ExpectPoint(HandPoint(), {200, 300}, "at the new finger");
}

// The offset applies to the pointer and to the finger alike: (200, 300) becomes (210, 280), and
// (700, 900) becomes (710, 880).
TEST_F(HandControllerTest, AHandThatFollowsTheMouseStaysVisibleAndFollowsItWhileNoFingerIsHeld) {
    HandController::isShowHand = true;
    HandController::isHandFollowMouse = true;
    HandController::handOffset = {10, -20};
    Build();
    EXPECT_TRUE(Shown()) << "at start-up";
    MoveMouse({200, 300});
    RunFrames(1);
    ExpectPoint(HandPoint(), {210, 280}, "at the pointer, offset");

    FingerAt(0.1, TouchPhase::Down, {700, 900});
    // Moves the pointer while the finger is held. The hand must ignore this now but go to that
    // pointer after the release.
    MoveMouse({100, 100});
    RunFrames(3);
    ExpectPoint(HandPoint(), {710, 880}, "a held finger suspends following");

    FingerAt(0.3, TouchPhase::Up, {720, 920});
    // This is 0.8, a tenth after the moment at which a hand that does not follow would have been
    // hidden.
    RunTo(0.3 + 0.1 + kTapTime + 0.1);
    EXPECT_TRUE(Shown()) << "the up routine leaves a following hand visible";
    ExpectPoint(HandPoint(), {110, 80}, "following again");
    MoveMouse({500, 1000});
    RunFrames(1);
    ExpectPoint(HandPoint(), {510, 980}, "");
}

// Following alone makes the hand visible, but without isShowHand neither the pointer nor a finger
// moves it and no click plays.
TEST_F(HandControllerTest, AFollowingHandThatIsNotShownStaysVisibleWhereItWasPut) {
    HandController::isHandFollowMouse = true;
    Build();
    EXPECT_TRUE(Shown());
    const Vector2 authored = HandPoint();
    // The middle of a screen of 1080 by 1920.
    ExpectPoint(authored, {540, 960}, "the built overlay puts the hand in the middle");
    MoveMouse({100, 200});
    FingerAt(0, TouchPhase::Down, {300, 400});
    Touch().Inject(TouchPhase::Move, 0, {350, 450});
    FingerAt(0.3, TouchPhase::Up, {350, 450});
    RunTo(1.0);
    EXPECT_TRUE(Shown());
    ExpectPoint(HandPoint(), authored, "never moved");
    EXPECT_FALSE(Click().IsAlive());
}

struct ScreenCase {
    int width, height;
};

// At 1080 by 1920 the finger is at (270, 1152) and the offset puts the tip at (300, 1112). The
// pivot (0.2, 0.9) of a 40 by 80 picture lies (8, 72) from its lower left corner, which is then at
// (292, 1040).
TEST_F(HandControllerTest, TheFingertipOfThePressedPictureLandsOnTheFingerOnAnyScreen) {
    for (const ScreenCase s : {ScreenCase{1080, 1920}, ScreenCase{1440, 2560}, ScreenCase{720, 1600}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        // Set before the overlay is built, so that the canvas is laid out for this size from the
        // start.
        SetScreen(s.width, s.height);
        NewWorld();
        HandController::isShowHand = true;
        HandController::handOffset = {30, -40};
        HandController::handTypeIndex = 2;
        Build();
        const float scale = static_cast<float>(s.width) / 1080.0f;  // the canvas matches the width
        const Vector2 finger{0.25f * s.width, 0.6f * s.height};
        FingerAt(0, TouchPhase::Down, finger);
        // The offset is in canvas units, so it grows with the screen: at a width of 1440 the 30
        // becomes 40 pixels. The finger is already in pixels and is not scaled.
        const Vector2 tip = finger + HandController::handOffset * scale;
        ExpectPoint(HandPoint(), tip, "the hand, offset in canvas units");
        const engine::RectTransform& rect = Picture().GetRectTransform();
        ExpectPoint(rect.Pivot(), {0.2f, 0.9f}, "the pivot of type 2's pressed picture");
        const auto corners = rect.GetWorldCorners();
        ExpectPoint(Vector2(corners[0]), tip - rect.Pivot() * kSpriteSize * scale, "the picture's corner");
    }
}

struct TypeCase {
    int handType;
    int index;
};

// With three types the index is (type - 1) % 3: type 4 gives 0 again, and type 5 gives 1.
TEST_F(HandControllerTest, HandTypesCountFromOneAndWrapAround) {
    Build(3);
    const TypeCase cases[] = {{1, 0}, {2, 1}, {3, 2}, {4, 0}, {7, 0}, {5, 1}};
    for (const TypeCase c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.handType));
        // Moves the picture off its place first, so the check for (0, 0) shows that SetHandType
        // itself puts it back.
        Picture().GetRectTransform().SetAnchoredPosition({5, 5});
        controller->SetHandType(c.handType);
        EXPECT_EQ(HandController::handTypeIndex, c.index);
        EXPECT_EQ(SpriteName(), "down" + std::to_string(c.index));
        ExpectPoint(Picture().GetRectTransform().Pivot(), {0.1f * (c.index + 1), 0.9f}, "pivot");
        ExpectPoint(Picture().GetRectTransform().AnchoredPosition(), {0, 0}, "the picture sits on the hand");
    }
    // Zero lies below the first type. The index expected afterwards is the 1 left by the last
    // case, type 5.
    EXPECT_THROW(controller->SetHandType(0), std::invalid_argument);
    EXPECT_EQ(HandController::handTypeIndex, 1) << "a refused type changes nothing";
    EXPECT_EQ(SpriteName(), "down1");
}

TEST_F(HandControllerTest, StartUpTakesTheHandTypeAndTheRoutinesDrawFromIt) {
    HandController::isShowHand = true;
    // Start-up converts the type in the same way: (5 - 1) % 3 = 1, written back to the same static
    // as an index.
    HandController::handTypeIndex = 5;
    Build(3);
    EXPECT_EQ(HandController::handTypeIndex, 1);
    // The pressed picture is the one set at start-up; the finger going down then swaps in the
    // released one until the press.
    EXPECT_EQ(SpriteName(), "down1");
    FingerAt(0, TouchPhase::Down, {300, 500});
    EXPECT_EQ(SpriteName(), "up1");
    RunTo(0.1);
    EXPECT_EQ(SpriteName(), "down1");
}

// The same three settings are checked by both routes, first read from the statics at start-up and
// then changed by the setters while running.
TEST_F(HandControllerTest, StartUpAndTheSettersApplyShadowRotationAndFollowing) {
    HandController::isHandShadow = true;
    HandController::handRotation = 30;
    Build();
    auto& shadow = *Picture().Owner().GetComponent<engine::Shadow>();
    EXPECT_TRUE(shadow.Enabled());
    // The rotation is on the picture, not on the hand object that carries the position.
    EXPECT_NEAR(Picture().GetTransform().LocalEulerAngles().z, 30, 1e-3f);
    EXPECT_FALSE(Shown());

    controller->SetHandShadow(false);
    EXPECT_FALSE(shadow.Enabled());
    EXPECT_FALSE(HandController::isHandShadow);
    controller->SetHandRotation(-45);
    // Euler angles are read back in the range from 0 to 360, so -45 appears as 315.
    EXPECT_NEAR(Picture().GetTransform().LocalEulerAngles().z, 315, 1e-3f);
    controller->SetHandFollowMouse(true);
    // No frame runs in between: the setter itself shows the hand, and the call further down hides
    // it at once.
    EXPECT_TRUE(Shown());
    EXPECT_TRUE(HandController::isHandFollowMouse);
    controller->SetHandFollowMouse(false);
    EXPECT_FALSE(Shown());
}

struct FrameCase {
    int width, height;
    glm::ivec2 frameSize;
    engine::Rect expected;
};

// The frame is built from a whole unit, the screen height divided by the ratio's height: 1920 / 16
// = 120, so it is 9 * 120 = 1080 wide. A screen 1440 wide leaves (1440 - 1080) / 2 = 180 on the
// left, and one 1000 wide gives -40. With a height of 1930 the unit is still 120, but the frame
// keeps the full height.
TEST_F(HandControllerTest, TheFrameIsTheWidestOneAsTallAsTheScreenCentred) {
    Build();
    const FrameCase cases[] = {
        {1080, 1920, {9, 16}, {0, 0, 1080, 1920}},
        {1440, 1920, {9, 16}, {180, 0, 1080, 1920}},
        {1000, 1920, {9, 16}, {-40, 0, 1080, 1920}},
        {1079, 1920, {9, 16}, {0, 0, 1080, 1920}},    // -0.5 truncates towards zero
        {1000, 1930, {9, 16}, {-40, 0, 1080, 1930}},  // the unit is a whole number of pixels
        {1000, 1000, {3, 4}, {125, 0, 750, 1000}},
    };
    for (const FrameCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SetScreen(c.width, c.height);
        HandController::frameSize = c.frameSize;
        controller->CalculateFrameRect();
        EXPECT_EQ(controller->FrameRect(), c.expected);
    }
}

// Reads the frame rectangle back from what the immediate GUI drew, so these tests cover the
// visible lines and not just the computed rectangle.
class HandFrameDrawingTest : public HandControllerTest {
  protected:
    struct Line {
        Vector2 start, end;  // the middles of the strip's two ends, in GUI points
        float width;
    };
    // Expects each GUI draw to be a red strip of four corners, so anything else drawn there fails
    // the test as well.
    std::vector<Line> Lines() {
        std::vector<Line> lines;
        // Needed to turn vertex positions, which count up from the bottom, into GUI points, which
        // count down from the top.
        const float height = static_cast<float>(engine::Screen::height);
        for (const engine::UiDrawItem& item : engine::ImmediateGui::Current().Draws()) {
            EXPECT_EQ(item.texture, Drawing::lineTex);
            EXPECT_EQ(item.vertices.at(0).color, (engine::Color{1, 0, 0, 1})) << "red";
            Vector2 q[4];
            for (size_t i = 0; i < 4; ++i)
                q[i] = {item.vertices[i].position.x, height - item.vertices[i].position.y};
            // Corners 0 and 1 form one end of the strip and corners 2 and 3 the other, so the
            // averages lie on the line and the distance between the first two is its width.
            lines.push_back({(q[0] + q[1]) * 0.5f, (q[2] + q[3]) * 0.5f, glm::length(q[0] - q[1])});
        }
        return lines;
    }
};

// On a screen 1440 wide the frame covers x from 180 to 180 + 1080 = 1260. In GUI points y = 1920
// is the bottom of the screen.
TEST_F(HandFrameDrawingTest, TheFrameEdgesAreDrawnAsRedLinesTenWide) {
    SetScreen(1440, 1920);
    Build();
    EXPECT_TRUE(Lines().empty()) << "off by default";
    // Switched on after start-up: the setting is looked at while running, and one more frame is
    // enough to draw the lines.
    HandController::isFrame16x9 = true;
    RunFrames(1);
    const std::vector<Line> lines = Lines();
    ASSERT_EQ(lines.size(), 2u);
    // Strips lie half a point to one side of the line through their points.
    const float tolerance = 0.6f;
    EXPECT_NEAR(lines[0].start.x, 180, tolerance);
    EXPECT_NEAR(lines[0].start.y, 1920, tolerance) << "the left edge runs up from the bottom";
    EXPECT_NEAR(lines[0].end.x, 180, tolerance);
    EXPECT_NEAR(lines[0].end.y, 0, tolerance);
    EXPECT_NEAR(lines[1].start.x, 1260, tolerance);
    EXPECT_NEAR(lines[1].start.y, 0, tolerance) << "the right edge runs down from the top";
    EXPECT_NEAR(lines[1].end.x, 1260, tolerance);
    EXPECT_NEAR(lines[1].end.y, 1920, tolerance);
    for (const Line& line : lines) EXPECT_NEAR(line.width, 10, 1e-2f);
}

TEST_F(HandFrameDrawingTest, AFrameWiderThanTheScreenIsDrawnOnceAndThenNoMore) {
    SetScreen(1000, 1920);
    HandController::isFrame16x9 = true;
    Build();
    ASSERT_EQ(Lines().size(), 2u) << "drawn from the first computation";
    EXPECT_EQ(controller->FrameRect().x, -40);
    // On this wider screen a new computation would give x = 180, so the -40 checked below shows
    // that the old rectangle was kept.
    SetScreen(1440, 1920);
    RunFrames(2);
    EXPECT_TRUE(Lines().empty());
    EXPECT_EQ(controller->FrameRect().x, -40) << "not recomputed";
}

TEST_F(HandControllerTest, TheHandNeverCountsAsUiUnderAFinger) {
    HandController::isShowHand = true;
    HandController::isHandFollowMouse = true;
    Build();
    const Vector2 pointer{400, 700};
    MoveMouse(pointer);
    RunFrames(1);
    // Confirms that the point really is on the picture. The pressed picture's pivot is at 0.9 of
    // its height, so it reaches 72 below the pointer, and 20 below is inside.
    ASSERT_TRUE(Picture().GetRectTransform().ContainsScreenPoint(pointer + Vector2(0, -20)));
    // The check must be installed before it can be called; its answer would mean nothing without
    // one.
    ASSERT_TRUE(Touch().isOverUi);
    EXPECT_FALSE(Touch().isOverUi(pointer + Vector2(0, -20))) << "fingers there still reach the game";
}

// A replay shows the hand over a session played without it: its click must not change the numbers
// the game goes on to draw, or the replay would play another game.
TEST_F(HandControllerTest, TheClickLeavesTheGamesRandomNumbersAsTheyWere) {
    HandController::isShowHand = true;
    Build();
    engine::Random::Seed(5);
    const float expected = engine::Random::Value();
    // Seeding again with the same number restarts the sequence, so the next value drawn must equal
    // the one just noted, unless the click took numbers from it in between.
    engine::Random::Seed(5);
    FingerAt(0, TouchPhase::Down, {300, 500});
    RunTo(0.1);
    // Without a click the comparison below would pass without testing anything.
    ASSERT_TRUE(Click().IsAlive()) << "the click played";
    EXPECT_EQ(engine::Random::Value(), expected);
}

// The sanitizer build reports a listener left behind; the plain build may only log or crash.
TEST_F(HandControllerTest, ADestroyedControllerHearsNoMoreFingers) {
    HandController::isShowHand = true;
    Build();
    // controller must not be used after this, as its object is going away.
    World().Destroy(controller->Owner());
    RunFrames(1);
    Touch().Inject(TouchPhase::Down, 0, {300, 400});
    Touch().Inject(TouchPhase::Up, 0, {300, 400});
    RunFrames(2);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0) << "a listener left behind would be called";
}

// The built-in pictures touch with the fingertip: the pivot is the top of an opaque finger.
TEST(HandSpritesTest, EveryBuiltInPictureHasItsPivotAtTheFingertip) {
    const HandSprites sprites = HandSprites::BuiltIn();
    // At least two types are needed, or the comparison with the next type further down would
    // compare a picture with itself.
    ASSERT_GE(sprites.fingerUp.size(), 2u);
    ASSERT_EQ(sprites.fingerUp.size(), sprites.fingerDown.size());
    for (size_t type = 0; type < sprites.fingerUp.size(); ++type) {
        for (const auto& sprite : {sprites.fingerUp[type], sprites.fingerDown[type]}) {
            SCOPED_TRACE(sprite->name);
            const engine::Texture& texture = *sprite->texture;
            // Four bytes per pixel; this also keeps the index computed below within the data.
            ASSERT_EQ(texture.rgba.size(), static_cast<size_t>(texture.width * texture.height * 4));
            EXPECT_EQ(sprite->rect, (engine::Rect{0, 0, static_cast<float>(texture.width),
                                                  static_cast<float>(texture.height)}));
            // Alpha is the last of a pixel's four bytes, and rows count up from the bottom: in a
            // texture 100 wide, pixel (2, 1) has its alpha at (100 + 2) * 4 + 3 = 411.
            auto alpha = [&](int x, int y) {
                return texture.rgba.at(static_cast<size_t>((y * texture.width + x) * 4 + 3));
            };
            // The pivot is a fraction of the picture, so it is scaled to a pixel position here.
            const int x = static_cast<int>(sprite->pivot.x * texture.width);
            const int y = static_cast<int>(sprite->pivot.y * texture.height);
            // The few pixels of distance on either side leave room for a soft edge at the tip
            // itself.
            EXPECT_EQ(alpha(x, y - 3), 255) << "just below the tip";
            EXPECT_EQ(alpha(x, y + 2), 0) << "just above the tip";
            // Thirty pixels to the left at the same height must be empty, so no other part of the
            // hand reaches as high as the finger on that side.
            EXPECT_EQ(alpha(x - 30, y - 3), 0) << "the finger is alone at the top";
        }
        EXPECT_LT(sprites.fingerDown[type]->pivot.y, sprites.fingerUp[type]->pivot.y)
            << "a pressed finger is seen shorter";
        // The modulo compares the last type with the first one.
        EXPECT_NE(sprites.fingerUp[type]->texture->rgba,
                  sprites.fingerUp[(type + 1) % sprites.fingerUp.size()]->texture->rgba)
            << "hand types look different";
    }
}

}  // namespace
