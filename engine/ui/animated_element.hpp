#pragma once

#include "engine/scene/component.hpp"
#include "engine/tween/tween.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// How an animated element comes in or goes out: a fade and a scale about its pivot, between the
// hidden end (alpha 0, hiddenScale) and the shown end (alpha 1, scale 1).
struct ElementAnimation {
    float duration = 0.25f;  // real seconds for the whole way: the interface runs on through a pause
    bool fade = true;
    bool scale = true;
    float hiddenScale = 0.8f;
};

// Shows and hides a piece of UI (its object and everything below it) with in and out animations.
// The animation changes only how the element is drawn and hit: it never writes the Transform, so
// the authored scale stays as it is. Once its out-animation has ended the element and everything
// below it are neither drawn nor touched, while its scene object stays active, so the components
// on it keep running. An element starts shown.
class AnimatedElement final : public Component {
  public:
    AnimatedElement() = default;
    // A copy of an element in mid-animation starts at that animation's end.
    AnimatedElement(const AnimatedElement& other);

    ElementAnimation inAnimation;
    ElementAnimation outAnimation;
    UiEvent onInAnimationsStart;
    UiEvent onInAnimationsFinish;
    UiEvent onOutAnimationsStart;
    UiEvent onOutAnimationsFinish;

    // True from Show on (its in-animation included), false from Hide on.
    bool IsVisible() const { return visible; }
    bool IsAnimating() const { return tween.IsActive(); }
    // Visible, or still playing its out-animation.
    bool IsOnScreen() const { return visible || IsAnimating(); }
    // What the animation does to the element now.
    float Alpha() const;
    float AnimationScale() const;

    // Each plays its animation from where the element is (a hide in mid-show turns back at once)
    // and does nothing when the element is already on its way there. `instant` jumps to the end;
    // the start and finish notifications run either way.
    void Show(bool instant = false);
    void Hide(bool instant = false);

    void OnCreate() override;
    void OnDestroyed() override;

  private:
    void Play(bool in, bool instant);
    const ElementAnimation& Running() const { return lastIn ? inAnimation : outAnimation; }

    Tween tween;
    float progress = 1;  // 0 at the hidden end, 1 at the shown end
    bool visible = true;
    bool lastIn = true;
};

}  // namespace engine
