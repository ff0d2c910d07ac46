/*
 * Plays the show and hide animations of a UI element by tweening one number, progress, from which
 * Alpha and AnimationScale are worked out on demand. Show and Hide both go through Play, which
 * flips the state, runs the start event, then starts a tween whose completion runs the finish
 * event.
 */
#include "engine/ui/animated_element.hpp"

#include <cmath>

#include "engine/log/trace.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/ui_element_registry.hpp"

namespace engine {

// The tween handle is left empty, since a copied handle would share its state and a Kill on the
// copy would stop the original's animation.
AnimatedElement::AnimatedElement(const AnimatedElement& other)
    : Component(other),
      inAnimation(other.inAnimation),
      outAnimation(other.outAnimation),
      onInAnimationsStart(other.onInAnimationsStart),
      onInAnimationsFinish(other.onInAnimationsFinish),
      onOutAnimationsStart(other.onOutAnimationsStart),
      onOutAnimationsFinish(other.onOutAnimationsFinish),
      progress(other.visible ? 1.0f : 0.0f),
      visible(other.visible),
      lastIn(other.lastIn) {}

float AnimatedElement::Alpha() const {
    return Running().fade ? progress : 1.0f;
}

// With hiddenScale 0.8, progress 0.5 gives 0.8 + 0.2 * 0.5 = 0.9.
float AnimatedElement::AnimationScale() const {
    const ElementAnimation& a = Running();
    return a.scale ? a.hiddenScale + (1 - a.hiddenScale) * progress : 1.0f;
}

void AnimatedElement::Show(bool instant) {
    Play(true, instant);
}

void AnimatedElement::Hide(bool instant) {
    Play(false, instant);
}

void AnimatedElement::Play(bool in, bool instant) {
    if (visible == in) return;
    visible = in;
    lastIn = in;
    // Killed without completing, so the interrupted animation's finish event does not run.
    tween.Kill();
    if (Trace::Enabled() && !Owner().IsTemplate())
        Trace::Emit(in ? "show" : "hide", {{"obj", Owner().Name()}});
    (in ? onInAnimationsStart : onOutAnimationsStart)
        .Invoke(*this, in ? "in-animation start" : "out-animation start");
    if (visible != in) return;  // a start handler turned it round

    const float target = in ? 1.0f : 0.0f;
    // Just the remaining way is timed: a hide begun at progress 0.4 with a duration of 0.25 takes
    // 0.1 seconds.
    const float duration = Running().duration * std::abs(target - progress);
    auto finish = [this, in] {
        (in ? onInAnimationsFinish : onOutAnimationsFinish)
            .Invoke(*this, in ? "in-animation finish" : "out-animation finish");
    };
    if (instant || duration <= 0) {
        progress = target;
        finish();
        return;
    }
    // The element is the tween's own target, and the tween checks its target before calling these
    // closures, so they do not run on a destroyed element.
    tween = Tweens::Float(
                *this, [this] { return progress; }, [this](float v) { progress = v; }, target, duration)
                .SetEase(Ease::OutQuad)
                .SetRealTime()
                .OnComplete(finish);
}

void AnimatedElement::OnCreate() {
    World& world = World::Current();
    UiElementRegistry::Of(world).Register(*this);
    // The world walks its systems while it steps them, so the tween system must exist before a
    // system's step (a press, the pop-up queue) can start an animation.
    world.GetOrAddSystem<Tweens>();
}

void AnimatedElement::OnDestroyed() {
    tween.Kill();
    UiElementRegistry::Of(World::Current()).Unregister(*this);
}

}  // namespace engine
