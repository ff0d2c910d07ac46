/*
 * Looks up animated elements by object name and runs a queue of pop-ups with a shared backdrop.
 * EnqueuePopup() only stores the pop-up; Advance() does the rest, letting go of one that has left
 * the screen, bringing up the next and matching the backdrop to it.
 */
#include "engine/ui/ui_element_registry.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine {

// Searches in registration order, so of several elements with the same name the first registered
// is returned.
AnimatedElement* UiElementRegistry::Find(std::string_view objectName) const {
    for (const Ref<AnimatedElement>& ref : elements)
        if (AnimatedElement* element = ref.Get(); element && element->Owner().Name() == objectName)
            return element;
    return nullptr;
}

void UiElementRegistry::Unregister(AnimatedElement& element) {
    const Ref<AnimatedElement> ref(&element);
    std::erase(elements, ref);
    std::erase(popups, ref);
}

void UiElementRegistry::SetupBackgroundQueue(AnimatedElement* element, Transform& canvas) {
    background = Ref<AnimatedElement>(element);
    if (!element) return;
    Transform& transform = element->GetTransform();
    if (transform.Parent() != &canvas) transform.SetParent(&canvas, false);
    RectTransform& rect = RectTransform::On(element->Owner());
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    element->Hide(true);
}

void UiElementRegistry::EnqueuePopup(AnimatedElement& popup) {
    popups.emplace_back(&popup);
}

void UiElementRegistry::Advance(World&, float) {
    if (current && !current->IsOnScreen()) current.Reset();
    if (current) return;
    // A queued reference whose element is gone tests false, so the loop drops it and tries the
    // next.
    while (!popups.empty() && !current) {
        current = popups.front();
        popups.pop_front();
    }
    if (current) {
        if (background) background->Show();
        current->Show();
    } else if (background && background->IsVisible()) {
        // Reached only when no pop-up follows, so the backdrop stays up between two queued ones.
        background->Hide();
    }
}

}  // namespace engine
