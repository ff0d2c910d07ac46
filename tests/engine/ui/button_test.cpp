/*
 * Checks callbacks bound to a component's method with BindMethod in two situations. When a
 * template is copied, the copy's callback must reach the copy's own component, not the one in the
 * template. When the receiver is destroyed, the callback must quietly do nothing. The first test
 * runs over a table of controls, each entry supplying how to bind the callback and how to set it
 * off.
 */
#include "engine/ui/button.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/bind_method.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/animated_element.hpp"
#include "support/engine_fixture.hpp"

using engine::BindMethod;
using engine::SceneObject;

namespace {

class Tally : public engine::Component {
  public:
    void Add() { ++count; }
    int count = 0;
};

using CallbackBindingTest = testing_support::EngineFixture;

// A template whose control notifies a Tally further down its own tree.
struct Binding {
    const char* name;
    std::function<void(SceneObject& control, Tally& tally)> bind;
    std::function<void(SceneObject& control)> fire;
};

// A new kind of control is covered by adding a row. Both fire functions act at once: Hide(true)
// ends the out-animation within the call, so no frames are needed before the tally is read.
const Binding kBindings[] = {
    {"button press",
     [](SceneObject& control, Tally& tally) {
         control.AddComponent<engine::Button>().onClick.AddListener(BindMethod<&Tally::Add>(tally));
     },
     [](SceneObject& control) { control.GetComponent<engine::Button>()->Press(); }},
    {"animated element notification",
     [](SceneObject& control, Tally& tally) {
         control.AddComponent<engine::AnimatedElement>().onOutAnimationsFinish.AddListener(
             BindMethod<&Tally::Add>(tally));
     },
     [](SceneObject& control) { control.GetComponent<engine::AnimatedElement>()->Hide(true); }},
};

TEST_F(CallbackBindingTest, ACopyOfATemplateDrivesItsOwnComponent) {
    for (const Binding& b : kBindings) {
        SCOPED_TRACE(b.name);
        // Each row gets its own template name, so a later row does not ask for a template under
        // the name of an earlier one.
        const std::string name = std::string("Panel ") + b.name;
        World().RegisterTemplate(name, [&b](engine::World& w) -> SceneObject& {
            SceneObject& panel = w.CreateObject("Panel");
            Tally& tally = w.CreateObject("Counter", &panel.GetTransform()).AddComponent<Tally>();
            // The callback is bound while the template is built, so it first points at the
            // template's tally. A lambda holding that address would still count there after
            // copying; BindMethod lets the copy find its own.
            b.bind(panel, tally);
            return panel;
        });
        SceneObject& source = *World().LoadTemplate(name);
        SceneObject& copy = World().Instantiate(source);

        b.fire(copy);
        EXPECT_EQ(copy.GetComponentInChildren<Tally>()->count, 1);
        EXPECT_EQ(source.GetComponentInChildren<Tally>()->count, 0);
    }
}

TEST_F(CallbackBindingTest, ACallbackWhoseReceiverIsDestroyedDoesNothing) {
    SceneObject& panel = World().CreateObject("Panel");
    // The tally sits on an object of its own, so destroying it leaves the button and the tween's
    // target alive to fire their callbacks.
    Tally& tally = World().CreateObject("Counter").AddComponent<Tally>();
    auto& button = panel.AddComponent<engine::Button>();
    button.onClick.AddListener(BindMethod<&Tally::Add>(tally));
    engine::Tween tween = engine::Tweens::Move(panel.GetTransform(), {1, 0, 0}, 0.1f);
    tween.OnComplete(BindMethod<&Tally::Add>(tally));

    World().DestroyNow(tally.Owner());
    RunFrames(1);  // the tally is freed by now
    EXPECT_TRUE(button.Press());
    // Ten frames are 0.2 s, past the 0.1 s tween, so its completion callback comes due with the
    // receiver gone.
    RunFrames(10);
    EXPECT_FALSE(tween.IsActive()) << "the tween completed";
    EXPECT_EQ(log.Lines().size(), 0u);
}

}  // namespace
