/*
 * Runs the click handlers unless the button is barred from pressing.
 */
#include "engine/ui/button.hpp"

namespace engine {

bool Button::Press() {
    if (!interactable || !IsActiveAndEnabled()) return false;
    onClick.Invoke(*this, "UI click");
    return true;
}

}  // namespace engine
