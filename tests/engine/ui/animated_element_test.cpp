/*
 * Drives UI elements through animated and instant shows and hides on a real canvas, and checks
 * what a player would see and what listeners are told. MakeElement wires the four animation events
 * to one shared list of notes, so the tests compare the order of notifications, while DrawnCorners
 * reads the draw list to tell whether and how large an element is drawn. Further tests follow the
 * trace lines, copies made in mid-animation, and the registry that shows queued pop-ups one after
 * another over a backdrop.
 */
#include "engine/ui/animated_element.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/trace.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/ui_element_registry.hpp"
#include "engine/ui/ui_system.hpp"
#include "ui_fixture.hpp"

using engine::AnimatedElement;
using engine::UiElementRegistry;

namespace {

// Gives the tests a canvas, elements that log their animation events, and a view of what is drawn.
// The base fixture is constructed before the canvas reference is bound, which MakeCanvas needs.
class AnimatedElementTest : public ui_testing::UiFixture {
  protected:
    AnimatedElementTest() : canvas(MakeCanvas()) {}
    // Tests install sinks that capture their local vectors by reference. Those locals are gone by
    // now, so the sink is cleared before the base destructor runs, where a late trace line would
    // write to dead memory.
    ~AnimatedElementTest() override { engine::Trace::SetSink({}); }

    AnimatedElement& MakeElement(const std::string& name) {
        engine::RectTransform& rect = MakeCentred(name, canvas.GetTransform(), {0, 0}, {400, 200});
        // The Image gives the element a quad, which is what DrawnCorners counts and measures.
        rect.Owner().AddComponent<engine::Image>();
        AnimatedElement& element = rect.Owner().AddComponent<AnimatedElement>();
        // The name is captured by value because the handler outlives this call. A copied element
        // keeps the handler, so it writes to the same notes under the name of the element it was
        // copied from.
        auto record = [this, name](const char* what) {
            return [this, name, what] { notes.push_back(name + " " + what); };
        };
        element.onInAnimationsStart.AddListener(record("in start"));
        element.onInAnimationsFinish.AddListener(record("in finish"));
        element.onOutAnimationsStart.AddListener(record("out start"));
        element.onOutAnimationsFinish.AddListener(record("out finish"));
        return element;
    }
    // The upper-right corner of the element's quad in this frame's draw list; none when not drawn.
    std::vector<engine::Vector2> DrawnCorners() {
        engine::UiDrawList list;
        engine::UiSystem::Of(World()).CollectUi(list);
        std::vector<engine::Vector2> out;
        for (const engine::UiDrawItem& item : list) out.push_back(item.vertices.at(2).position);
        return out;
    }

    engine::Canvas& canvas;
    std::vector<std::string> notes;
};

TEST_F(AnimatedElementTest, HidingPlaysTheOutAnimationThenLeavesTheScreen) {
    AnimatedElement& panel = MakeElement("GameOverPanel");
    RunFrames(1);
    ASSERT_EQ(DrawnCorners().size(), 1u);
    // The 400 x 200 quad is centred on a 1080 x 1920 canvas, so its corner is at (540 + 200, 960 +
    // 100).
    EXPECT_EQ(DrawnCorners()[0], engine::Vector2(740, 1060));

    panel.Hide();
    EXPECT_FALSE(panel.IsVisible()) << "the flag drops at once";
    EXPECT_TRUE(panel.IsOnScreen());
    EXPECT_EQ(notes, std::vector<std::string>{"GameOverPanel out start"});

    float lastAlpha = panel.Alpha();
    float lastScale = panel.AnimationScale();
    double finishedAt = -1;
    const double start = Now();
    // The one-second limit turns a hide that never finishes into a failed check below instead of
    // an endless loop.
    while (panel.IsOnScreen() && Now() - start < 1.0) {
        RunFrames(1);
        EXPECT_LE(panel.Alpha(), lastAlpha);
        EXPECT_LE(panel.AnimationScale(), lastScale);
        lastAlpha = panel.Alpha();
        lastScale = panel.AnimationScale();
        // The second note is the finish event. The time is taken once, and stays -1 if the event
        // never comes, which fails the check after the loop.
        if (notes.size() == 2 && finishedAt < 0) finishedAt = Now() - start;
        // The last pass takes the element off the screen, so the drawing checks hold only for the
        // frames before that.
        if (panel.IsOnScreen()) {
            ASSERT_EQ(DrawnCorners().size(), 1u) << "still drawn while it goes out";
            EXPECT_LT(DrawnCorners()[0].x, 740.0f) << "shrinking about its pivot";
        }
    }
    // 0.25 s is not a whole number of 0.02 s frames: 12 frames give 0.24 s and 13 give 0.26 s,
    // hence the tolerance of one frame.
    EXPECT_NEAR(finishedAt, 0.25, kDt + 1e-6);
    EXPECT_EQ(notes, (std::vector<std::string>{"GameOverPanel out start", "GameOverPanel out finish"}));
    EXPECT_FLOAT_EQ(panel.Alpha(), 0);
    EXPECT_FLOAT_EQ(panel.AnimationScale(), panel.outAnimation.hiddenScale);
    RunFrames(1);
    EXPECT_TRUE(DrawnCorners().empty());
    EXPECT_TRUE(panel.Owner().ActiveSelf()) << "the object itself stays active";
}

TEST_F(AnimatedElementTest, ShowComesBackAndAHideInMidShowTurnsRound) {
    AnimatedElement& panel = MakeElement("panel");
    // An instant hide still sends both out events, which are the first two notes in the list
    // compared below.
    panel.Hide(true);
    EXPECT_FALSE(panel.IsOnScreen());
    panel.Show();
    RunFrames(5);  // 0.1 s of 0.25
    const float midAlpha = panel.Alpha();
    EXPECT_GT(midAlpha, 0);
    EXPECT_LT(midAlpha, 1);
    panel.Hide();
    RunFrames(1);
    EXPECT_LT(panel.Alpha(), midAlpha) << "going out from where it was";
    // Twenty frames are 0.4 s, enough for a whole 0.25 s animation to end.
    RunFrames(20);
    EXPECT_EQ(notes, (std::vector<std::string>{"panel out start", "panel out finish", "panel in start",
                                               "panel out start", "panel out finish"}))
        << "the cut in-animation never finishes";
    panel.Show();
    RunFrames(20);
    EXPECT_TRUE(panel.IsVisible());
    EXPECT_FLOAT_EQ(panel.Alpha(), 1);
    EXPECT_FLOAT_EQ(panel.AnimationScale(), 1);
    EXPECT_EQ(notes.back(), "panel in finish");
    // A restarted animation would add an "in start" note and so change the last entry.
    panel.Show();
    EXPECT_EQ(notes.back(), "panel in finish") << "showing a shown element does nothing";
}

TEST_F(AnimatedElementTest, FadeAndScaleCanBeSwitchedOff) {
    AnimatedElement& panel = MakeElement("panel");
    // The two directions have their own switches: this hide only shrinks the element and keeps
    // alpha at 1.
    panel.outAnimation.fade = false;
    panel.Hide();
    RunFrames(5);
    EXPECT_FLOAT_EQ(panel.Alpha(), 1);
    EXPECT_LT(panel.AnimationScale(), 1);
    RunFrames(20);
    // Set after the hide has ended. The show then only fades, and the scale must be back at 1
    // during it although the hide had shrunk the element.
    panel.inAnimation.scale = false;
    panel.Show();
    RunFrames(5);
    EXPECT_LT(panel.Alpha(), 1);
    EXPECT_FLOAT_EQ(panel.AnimationScale(), 1);
}

TEST_F(AnimatedElementTest, ACopyMadeInMidAnimationStartsAtThatAnimationsEnd) {
    AnimatedElement& going = MakeElement("going");
    AnimatedElement& coming = MakeElement("coming");
    // Elements start out shown, and showing a shown one does nothing, so it must be hidden first
    // for Show to start an animation.
    coming.Hide(true);
    coming.Show();
    going.Hide();
    // Three frames are 0.06 s, so both elements are still animating when they are copied.
    RunFrames(3);
    // Cleared so that the last check sees only notes made from here on. It finds just the two from
    // goingCopy.Show(true), so copying and settling at the end state notify nobody.
    notes.clear();
    AnimatedElement& goingCopy =
        *World().Instantiate(going.Owner(), &canvas.GetTransform()).GetComponent<AnimatedElement>();
    AnimatedElement& comingCopy =
        *World().Instantiate(coming.Owner(), &canvas.GetTransform()).GetComponent<AnimatedElement>();
    EXPECT_FALSE(goingCopy.IsOnScreen());
    EXPECT_TRUE(comingCopy.IsVisible());
    EXPECT_FALSE(comingCopy.IsAnimating());
    EXPECT_FLOAT_EQ(comingCopy.Alpha(), 1);
    goingCopy.Show(true);
    EXPECT_EQ(notes, (std::vector<std::string>{"going in start", "going in finish"}))
        << "the handlers came along";
}

TEST_F(AnimatedElementTest, ShowAndHideAreTraced) {
    std::vector<nlohmann::json> lines;
    engine::Trace::SetSink([&](const nlohmann::json& line) { lines.push_back(line); });
    AnimatedElement& panel = MakeElement("GameOverPanel");
    panel.Hide();
    // A hide while the element is already going out must not add a second "hide" line.
    panel.Hide();
    RunFrames(20);
    // No frame runs after this, so the "show" line has to be written when the show begins, not
    // when its animation ends.
    panel.Show();
    std::vector<std::string> events;
    for (const auto& line : lines)
        if (line["event"] == "show" || line["event"] == "hide")
            events.push_back(line["event"].get<std::string>() + " " + line["obj"].get<std::string>());
    EXPECT_EQ(events, (std::vector<std::string>{"hide GameOverPanel", "show GameOverPanel"}));
}

// A scene built in code hides its pop-ups at once; a replay must still see them go, and a
// template's element, which is never on screen, must not show up in the trace.
TEST_F(AnimatedElementTest, InstantShowAndHideAreTracedAndTemplatesAreNot) {
    std::vector<std::string> events;
    engine::Trace::SetSink([&](const nlohmann::json& line) {
        if (line["event"] == "show" || line["event"] == "hide")
            events.push_back(line["event"].get<std::string>() + " " + line["obj"].get<std::string>());
    });
    AnimatedElement& panel = MakeElement("GameOverPanel");
    panel.Hide(true);
    panel.Show(true);
    World().RegisterTemplate("Popup", [](engine::World& w) -> engine::SceneObject& {
        engine::SceneObject& popup = w.CreateObject("Popup");
        popup.AddComponent<AnimatedElement>();
        return popup;
    });
    // These calls go to the template's own element rather than to a copy made with Instantiate,
    // and must add nothing to the events.
    AnimatedElement& popupTemplate = *World().LoadTemplate("Popup")->GetComponent<AnimatedElement>();
    popupTemplate.Hide(true);
    popupTemplate.Show(true);
    EXPECT_EQ(events, (std::vector<std::string>{"hide GameOverPanel", "show GameOverPanel"}));
}

TEST_F(AnimatedElementTest, TheRegistryFindsElementsAndQueuesPopupsOverTheBackdrop) {
    AnimatedElement& background = MakeElement("background");
    AnimatedElement& first = MakeElement("first");
    AnimatedElement& second = MakeElement("second");
    // Both pop-ups start hidden, so that becoming visible later can only be the queue's doing.
    first.Hide(true);
    second.Hide(true);
    notes.clear();
    UiElementRegistry& registry = UiElementRegistry::Of(World());
    EXPECT_EQ(registry.Find("second"), &second);
    EXPECT_EQ(registry.Find("nothing"), nullptr);

    // Hands the backdrop over to the registry, which hides it at once and stretches it: it was
    // made 400 wide and must now span the canvas's 1080.
    registry.SetupBackgroundQueue(&background, canvas.GetTransform());
    EXPECT_FALSE(background.IsOnScreen()) << "the backdrop waits for a pop-up";
    EXPECT_FLOAT_EQ(background.Owner().GetComponent<engine::RectTransform>()->GetRect().width, 1080)
        << "stretched over the canvas";

    registry.EnqueuePopup(first);
    registry.EnqueuePopup(second);
    RunFrames(1);
    EXPECT_TRUE(background.IsVisible());
    EXPECT_TRUE(first.IsVisible());
    EXPECT_FALSE(second.IsVisible());
    // Only waiting pop-ups are counted: the first is already showing, so one is left of the two.
    EXPECT_EQ(registry.QueuedPopupCount(), 1);

    RunFrames(20);
    first.Hide();
    // Five frames are 0.1 s of the 0.25 s out-animation, so the first pop-up is still on its way
    // out; the 20 frames after the check take it past the end.
    RunFrames(5);
    EXPECT_FALSE(second.IsVisible()) << "the next one waits for the first to finish going";
    RunFrames(20);
    EXPECT_TRUE(second.IsVisible());
    EXPECT_TRUE(background.IsVisible());
    second.Hide();
    RunFrames(20);
    EXPECT_FALSE(background.IsVisible()) << "no pop-up left";

    World().DestroyNow(first.Owner());
    // A destroyed element must drop out of the registry, or Find would hand back a dangling
    // pointer.
    EXPECT_EQ(registry.Find("first"), nullptr);
}

}  // namespace
