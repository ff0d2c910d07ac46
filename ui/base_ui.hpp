#pragma once

#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/animated_element.hpp"

// Base of the panels: a thin face over the animated element on the same object.
class BaseUI : public engine::Component {
  public:
    engine::AnimatedElement* UiElement() const { return uiElement.Get(); }
    bool IsVisible() const;
    // With the element's in-animations.
    void Show();
    // With the element's out-animations.
    void Hide();
    void CloseUIElement();
    // Waits `waitTime` seconds when run, then shows.
    engine::Routine WaitToShow(float waitTime);

    virtual void OnInAnimationStart() {}
    virtual void OnInAnimationFinish() {}
    virtual void OnOutAnimationStart() {}
    virtual void OnOutAnimationFinish() {}

    // Taken from the object when the panel is built.
    void OnCreate() override;

  protected:
    engine::Ref<engine::AnimatedElement> uiElement;
};
