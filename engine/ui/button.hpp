#pragma once

#include "engine/scene/component.hpp"
#include "engine/ui/ui_event.hpp"

namespace engine {

// A pressable control: the event system presses it when a finger goes down and comes up on a
// raycast target graphic of its object (or of an object below it).
class Button final : public Component {
  public:
    bool interactable = true;
    // The press handlers.
    UiEvent onClick;

    // Runs the press handlers if the button can be pressed (interactable, active and enabled);
    // true when it was pressed.
    bool Press();
};

}  // namespace engine
