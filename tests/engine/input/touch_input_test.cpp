/*
 * Drives TouchInput with injected touches and hand-made SDL events, runs frames, and compares what
 * recording listeners heard with exact lists of kind, finger index, position and frame. Input
 * given between frames is delivered in the next one: downs and ups first, in order, then one
 * update for each finger still held. Positions have their origin at the bottom left, while SDL
 * counts y from the top, so most expected values are flipped. Screen sizes are static and shared
 * by all tests.
 */
#include "engine/input/touch_input.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/scene_object.hpp"
#include "engine/screen/screen.hpp"
#include "engine/time/time.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::Finger;
using engine::TouchInput;
using engine::TouchPhase;
using engine::Vector2;

// Compared member by member, floats exactly, so the tests use coordinates that convert without
// rounding. The stream operator lets a failed match print as, for example, d0(100,200)@1.
struct Heard {
    char kind;  // 'd'own, 'u'pdate, 'U'p
    int index;
    Vector2 position;
    uint64_t frame;
    friend bool operator==(const Heard&, const Heard&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Heard& h) {
        return os << h.kind << h.index << "(" << h.position.x << "," << h.position.y << ")@" << h.frame;
    }
};

class Recorder : public engine::TouchListener {
  public:
    void OnFingerDown(const Finger& f) override { Hear('d', f); }
    void OnFingerUpdate(const Finger& f) override { Hear('u', f); }
    void OnFingerUp(const Finger& f) override { Hear('U', f); }

    std::vector<Heard> heard;
    // Grows in step with heard: entry i belongs to the call recorded at i.
    std::vector<bool> startedOverUi;

  private:
    void Hear(char kind, const Finger& f) {
        // The frame is read at the moment of delivery, so it tells when the listener was called
        // and not when the input came in.
        heard.push_back({kind, f.index, f.screenPosition, engine::Time::FrameCount()});
        startedOverUi.push_back(f.startedOverUi);
    }
};

// The event is zeroed first, so fields not set here hold 0. A which of 0 stands for a real mouse;
// a test passes SDL_TOUCH_MOUSEID to imitate one made from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y from the top, unlike the
// pixels of the mouse events.
SDL_Event Touch(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

class TouchInputTest : public testing_support::EngineFixture {
  protected:
    TouchInputTest() {
        // A portrait screen of 540 by 960, from which all expected positions below follow.
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        // Added without the flag for all fingers, so this listener is subject to the filtering of
        // fingers that start over the interface.
        input.AddListener(gameplay);
    }

    TouchInput& input = World().AddSystem<TouchInput>();
    Recorder gameplay;
};

// The frame of the press brings both a down and an update; the frame of the lift brings the up
// alone. After that the last two frames must stay silent.
TEST_F(TouchInputTest, FingerHeldStillIsUpdatedEveryFrameUntilLifted) {
    input.Inject(TouchPhase::Down, 0, {100, 200});
    RunFrames(4);
    input.Inject(TouchPhase::Up, 0, {100, 200});
    RunFrames(3);

    const Vector2 p{100, 200};
    EXPECT_THAT(gameplay.heard,
                testing::ElementsAre(Heard{'d', 0, p, 1}, Heard{'u', 0, p, 1}, Heard{'u', 0, p, 2},
                                     Heard{'u', 0, p, 3}, Heard{'u', 0, p, 4}, Heard{'U', 0, p, 5}));
}

TEST_F(TouchInputTest, MouseDragIsFingerZeroWithYFromTheBottom) {
    // y becomes 960 - 60 = 900. The later positions follow the same way: 170 gives 790 and 180
    // gives 780.
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 60));
    RunFrames(1);
    // Moves between frames coalesce into the frame's one update, at the latest position.
    input.HandleSdlEvent(MouseMotion(120, 160));
    input.HandleSdlEvent(MouseMotion(130, 170));
    RunFrames(1);
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 140, 180));
    RunFrames(2);

    EXPECT_THAT(gameplay.heard,
                testing::ElementsAre(Heard{'d', 0, {100, 900}, 1}, Heard{'u', 0, {100, 900}, 1},
                                     Heard{'u', 0, {130, 790}, 2}, Heard{'U', 0, {140, 780}, 3}));
    // The mouse position uses the same upward y as the fingers and stays readable after the button
    // is up.
    EXPECT_EQ(input.MousePosition(), (Vector2{140, 780}));
}

TEST_F(TouchInputTest, MouseEventsThatAreNotTheLeftButtonOfARealMouseAreIgnored) {
    // SDL can make mouse events from touches and touch events from the mouse, and marks them with
    // these two ids. Taking them as well would count one press twice.
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input.HandleSdlEvent(MouseMotion(20, 20, SDL_TOUCH_MOUSEID));
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 30, SDL_BUTTON_RIGHT));
    input.HandleSdlEvent(Touch(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID));
    RunFrames(2);

    EXPECT_TRUE(gameplay.heard.empty());
}

TEST_F(TouchInputTest, SeveralTouchFingersAtOnceGetSmallIndicesThatAreReused) {
    // The large SDL ids become indices 0 and 1 in order of arrival. The position is 0.25 * 540 =
    // 135 across and (1 - 0.75) * 960 = 240 up.
    input.HandleSdlEvent(Touch(SDL_FINGERDOWN, 501, 0.25f, 0.75f));
    input.HandleSdlEvent(Touch(SDL_FINGERDOWN, 502, 0.5f, 0.5f));
    RunFrames(1);
    input.HandleSdlEvent(Touch(SDL_FINGERMOTION, 502, 0.5f, 0.25f));
    input.HandleSdlEvent(Touch(SDL_FINGERUP, 501, 0.25f, 0.5f));
    RunFrames(1);
    // Index 0 was freed by the lift in the frame before, so the new finger gets it while the other
    // keeps index 1.
    input.HandleSdlEvent(Touch(SDL_FINGERDOWN, 503, 1.0f, 0.0f));
    RunFrames(1);

    EXPECT_THAT(gameplay.heard,
                testing::ElementsAre(Heard{'d', 0, {135, 240}, 1}, Heard{'d', 1, {270, 480}, 1},
                                     Heard{'u', 0, {135, 240}, 1}, Heard{'u', 1, {270, 480}, 1},
                                     Heard{'U', 0, {135, 480}, 2}, Heard{'u', 1, {270, 720}, 2},
                                     Heard{'d', 0, {540, 960}, 3}, Heard{'u', 0, {540, 960}, 3},
                                     Heard{'u', 1, {270, 720}, 3}));
}

// In a landscape window the screen is its middle: the mouse and the fingers are read from the
// screen's corner, a press beside it starts nothing, and a finger held out past its edge stays on it.
TEST_F(TouchInputTest, InAWindowWiderThanTheScreenPressesAreReadInTheScreen) {
    // At 9:16 a height of 540 gives a screen about 304 wide, centred in the 960, so its left edge
    // lies at 328. Window x 480 then reads 480 - 328 = 152, and y 140 reads 540 - 140 = 400.
    engine::Screen::ShowIn(engine::ScreenFrame::Fit(960, 540, 9.0f / 16.0f));
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 100, 270));  // beside the screen
    input.HandleSdlEvent(Touch(SDL_FINGERDOWN, 7, 0.95f, 0.5f));       // and on the other side
    RunFrames(1);
    EXPECT_TRUE(gameplay.heard.empty());

    // These get indices 0 and 1, which shows that the two presses beside the screen used none up.
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 480, 140));
    input.HandleSdlEvent(Touch(SDL_FINGERDOWN, 8, 0.5f, 0.75f));
    RunFrames(1);
    // Window x 10 lies left of the screen's edge at 328, so the finger is held at x 0 and goes on
    // being tracked.
    input.HandleSdlEvent(MouseMotion(10, 140));
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONUP, 10, 140));
    input.HandleSdlEvent(Touch(SDL_FINGERUP, 8, 0.5f, 0.75f));
    RunFrames(1);
    // Put back by hand, since the screen's state is static and would otherwise reach the tests
    // that follow.
    engine::Screen::LeaveWindow();
    engine::Screen::width = 540;
    engine::Screen::height = 960;

    EXPECT_THAT(gameplay.heard,
                testing::ElementsAre(Heard{'d', 0, {152, 400}, 2}, Heard{'d', 1, {152, 135}, 2},
                                     Heard{'u', 0, {152, 400}, 2}, Heard{'u', 1, {152, 135}, 2},
                                     Heard{'U', 0, {0, 400}, 3}, Heard{'U', 1, {152, 135}, 3}));
}

TEST_F(TouchInputTest, DownAndUpBetweenTwoFramesAreBothDeliveredWithoutAnUpdate) {
    input.Inject(TouchPhase::Down, 0, {1, 2});
    // Not heard at all: the finger is up by the time updates are sent, and the up carries its own
    // position.
    input.Inject(TouchPhase::Move, 0, {3, 4});
    input.Inject(TouchPhase::Up, 0, {5, 6});
    RunFrames(2);

    EXPECT_THAT(gameplay.heard, testing::ElementsAre(Heard{'d', 0, {1, 2}, 1}, Heard{'U', 0, {5, 6}, 1}));
}

TEST_F(TouchInputTest, LosingFocusLiftsHeldFingersWhereTheyLastWere) {
    input.HandleSdlEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 60));
    input.HandleSdlEvent(Touch(SDL_FINGERDOWN, 9, 0.5f, 0.5f));
    RunFrames(1);
    // Not yet delivered when the focus goes, but the lift must still happen here, at (20, 900),
    // and not at the press.
    input.HandleSdlEvent(MouseMotion(20, 60));
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    input.HandleSdlEvent(focus);
    // Drops the downs and updates of the first frame, so the list below holds just what the loss
    // of focus caused.
    gameplay.heard.clear();
    RunFrames(2);

    EXPECT_THAT(gameplay.heard,
                testing::ElementsAre(Heard{'U', 0, {20, 900}, 2}, Heard{'U', 1, {270, 480}, 2}));
}

class TouchOverUiTest : public TouchInputTest {
  protected:
    TouchOverUiTest() {
        // y counts from the bottom, so the bar covers heights 0 to 100.
        input.isOverUi = [](Vector2 p) { return p.y < 100; };  // a bar along the bottom
        // The flag makes this listener hear fingers that start over the interface as well.
        input.AddListener(overlay, true);
    }

    // Finger 0 starts on the bar and drags up into the arena; finger 1 starts in the arena and
    // drags down onto the bar.
    void DragAcrossTheBar() {
        // One frame for each phase, so every listener call can be placed by its frame: down in 1,
        // across the edge in 2, up in 3.
        input.Inject(TouchPhase::Down, 0, {10, 50});
        input.Inject(TouchPhase::Down, 1, {20, 500});
        RunFrames(1);
        input.Inject(TouchPhase::Move, 0, {10, 500});
        input.Inject(TouchPhase::Move, 1, {20, 50});
        RunFrames(1);
        input.Inject(TouchPhase::Up, 0, {10, 500});
        input.Inject(TouchPhase::Up, 1, {20, 50});
        RunFrames(1);
    }

    Recorder overlay;
};

// Whether a finger belongs to the interface is settled when it goes down and kept until it lifts.
// Finger 0 stays hidden from gameplay at height 500, and finger 1 is still heard at height 50, on
// the bar.
TEST_F(TouchOverUiTest, FingerStartingOverUiReachesOnlyAllFingerListenersForItsWholeLife) {
    DragAcrossTheBar();

    EXPECT_THAT(gameplay.heard, testing::ElementsAre(Heard{'d', 1, {20, 500}, 1}, Heard{'u', 1, {20, 500}, 1},
                                                     Heard{'u', 1, {20, 50}, 2}, Heard{'U', 1, {20, 50}, 3}));
    EXPECT_THAT(overlay.heard, testing::ElementsAre(Heard{'d', 0, {10, 50}, 1}, Heard{'d', 1, {20, 500}, 1},
                                                    Heard{'u', 0, {10, 50}, 1}, Heard{'u', 1, {20, 500}, 1},
                                                    Heard{'u', 0, {10, 500}, 2}, Heard{'u', 1, {20, 50}, 2},
                                                    Heard{'U', 0, {10, 500}, 3}, Heard{'U', 1, {20, 50}, 3}));
    // Fingers 0 and 1 take turns in the overlay's list, hence the alternation; the value does not
    // follow the finger across the edge.
    EXPECT_THAT(overlay.startedOverUi,
                testing::ElementsAre(true, false, true, false, true, false, true, false));
}

TEST_F(TouchOverUiTest, WithTheSettingOffEveryFingerReachesGameplay) {
    input.ignoreFingersOverUi = false;
    DragAcrossTheBar();

    EXPECT_EQ(gameplay.heard, overlay.heard);
    // Two downs, two updates in each of two frames, and two ups. The count keeps two empty lists
    // from passing as equal.
    EXPECT_EQ(gameplay.heard.size(), 8u);
}

// Removes itself and another listener from inside its first call, and adds a third.
class Rearranger : public engine::TouchListener {
  public:
    Rearranger(TouchInput& input, engine::TouchListener& victim, engine::TouchListener& newcomer)
        : input(input), victim(victim), newcomer(newcomer) {}
    void OnFingerDown(const Finger&) override {
        // Counts updates as well as downs, so a call after the removal would show.
        ++calls;
        input.RemoveListener(victim);
        input.RemoveListener(*this);
        input.AddListener(newcomer);
    }
    void OnFingerUpdate(const Finger&) override { ++calls; }
    int calls = 0;

  private:
    TouchInput& input;
    engine::TouchListener& victim;
    engine::TouchListener& newcomer;
};

TEST_F(TouchInputTest, ListenersRemovedOrAddedDuringDeliveryTakeEffectFromTheNextEvent) {
    input.RemoveListener(gameplay);
    Recorder victim;
    Recorder newcomer;
    Rearranger rearranger(input, victim, newcomer);
    // Registered ahead of the victim, so the removal happens while the down has yet to reach the
    // victim.
    input.AddListener(rearranger);
    input.AddListener(victim);

    input.Inject(TouchPhase::Down, 0, {1, 1});
    RunFrames(2);

    // The newcomer misses the down during which it was added but gets the update of the same
    // frame, because that is a delivery of its own.
    EXPECT_EQ(rearranger.calls, 1);
    EXPECT_TRUE(victim.heard.empty());
    EXPECT_THAT(newcomer.heard, testing::ElementsAre(Heard{'u', 0, {1, 1}, 1}, Heard{'u', 0, {1, 1}, 2}));
}

// Being a component too, it sits on a named object, which is how the error can say where the
// listener belongs.
class ThrowingListener : public engine::Component, public engine::TouchListener {
  public:
    void OnFingerDown(const Finger&) override { throw std::runtime_error("no weapon held"); }
};

TEST_F(TouchInputTest, ListenerThatThrowsIsReportedAndOthersStillHear) {
    auto& thrower = World().CreateObject("inputController").AddComponent<ThrowingListener>();
    // Taken out and added again so that it stands behind the thrower; hearing the down then proves
    // that delivery went on past the exception.
    input.RemoveListener(gameplay);
    input.AddListener(thrower);
    input.AddListener(gameplay);

    input.Inject(TouchPhase::Down, 0, {1, 1});
    RunFrames(1);

    // One error, since only the down throws and the update of the same frame goes through.
    ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("finger down"));
    EXPECT_TRUE(log.Contains("inputController"));
    EXPECT_TRUE(log.Contains("no weapon held"));
    EXPECT_THAT(gameplay.heard, testing::ElementsAre(Heard{'d', 0, {1, 1}, 1}, Heard{'u', 0, {1, 1}, 1}));
}

class RecordingComponent : public engine::Component, public Recorder {};

TEST_F(TouchInputTest, AComponentListenerDestroyedWithoutLeavingHearsNothingMore) {
    auto& gone = World().CreateObject("gone").AddComponent<RecordingComponent>();
    input.AddListener(gone);
    // The listener is left registered on purpose: the input has to notice by itself that the
    // component is gone.
    World().DestroyNow(gone.Owner());
    RunFrames(1);  // the component is freed by now

    // The frame above was number 1, so this press is heard in frame 2.
    input.Inject(TouchPhase::Down, 0, {1, 1});
    RunFrames(1);
    EXPECT_THAT(gameplay.heard, testing::ElementsAre(Heard{'d', 0, {1, 1}, 2}, Heard{'u', 0, {1, 1}, 2}));
    // Dropping the dead listener is ordinary and must not be logged.
    EXPECT_EQ(log.Lines().size(), 0u);
}

// The interface, which hears fingers through a pause.
class InterfaceRecorder : public Recorder {
  public:
    // Lets the pause test tell this listener from the plain recorder, which keeps the default.
    bool HearsWhilePaused() const override { return true; }
};

// Finger 0 is known to the game, so its lift reaches it in frame 3, still within the pause. Finger
// 1 is pressed in the pause and still held at the resume, so the game gets its down in frame 5.
// Finger 2 comes and goes within the pause, and the game hears nothing of it.
TEST_F(TouchInputTest, InAPauseOnlyTheInterfaceHearsAndTheGameCatchesUpAtTheResume) {
    InterfaceRecorder ui;
    input.AddListener(ui, true);
    const Vector2 a{10, 20}, b{30, 40}, c{50, 60};
    input.Inject(TouchPhase::Down, 0, a);
    RunFrames(1);
    World().SetApplicationPaused(true);
    input.Inject(TouchPhase::Down, 1, b);
    RunFrames(1);
    // Finger 0 lifted in the pause; finger 2 down and up within it.
    input.Inject(TouchPhase::Up, 0, a);
    input.Inject(TouchPhase::Down, 2, c);
    RunFrames(1);
    input.Inject(TouchPhase::Up, 2, c);
    RunFrames(1);
    World().SetApplicationPaused(false);
    RunFrames(1);

    EXPECT_THAT(gameplay.heard, testing::ElementsAre(Heard{'d', 0, a, 1}, Heard{'u', 0, a, 1}, Heard{'U', 0, a, 3},
                                                     Heard{'d', 1, b, 5}, Heard{'u', 1, b, 5}));
    // The interface heard finger 1 go down in frame 2, so at the resume it gets just another
    // update; the late down is for the game alone.
    EXPECT_THAT(ui.heard, testing::ElementsAre(Heard{'d', 0, a, 1}, Heard{'u', 0, a, 1}, Heard{'d', 1, b, 2},
                                               Heard{'u', 0, a, 2}, Heard{'u', 1, b, 2}, Heard{'U', 0, a, 3},
                                               Heard{'d', 2, c, 3}, Heard{'u', 1, b, 3}, Heard{'u', 2, c, 3},
                                               Heard{'U', 2, c, 4}, Heard{'u', 1, b, 4}, Heard{'u', 1, b, 5}));
}

}  // namespace
