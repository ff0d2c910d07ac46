/*
 * Turns finger events and simulated clicks into button presses. Raycast walks the placed graphics
 * from the last to the first, and ButtonAt climbs from the graphic it finds to a Button on that
 * object or a parent. PointerDown remembers that button for the finger; PointerUp casts again and
 * presses it if both casts agree. Click goes through the same cast but leaves the remembered
 * presses alone.
 */
#include "engine/ui/event_system.hpp"

#include <algorithm>

#include "engine/input/touch_input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raycast_filter.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

EventSystem::EventSystem() : world(World::Current()) {
    // Both systems live as long as the world, so neither ever has to unhook the other.
    TouchInput& touch = world.GetOrAddSystem<TouchInput>();
    touch.AddListener(*this, true);
    touch.isOverUi = [this](Vector2 screenPoint) { return IsPointerOverUi(screenPoint); };
}

Graphic* EventSystem::Raycast(Vector2 screenPoint) {
    const std::vector<PlacedGraphic>& placed = UiSystem::Of(world).PlaceGraphics();
    // By index: a filter may itself ask the UI, which remakes the list.
    for (size_t i = placed.size(); i-- > 0;) {
        // If a filter's query left a shorter list, indices past its end are passed over.
        if (i >= placed.size()) continue;
        // Copied because a reference into the list could dangle once a filter causes it to be
        // remade.
        const PlacedGraphic p = placed[i];
        if (!p.graphic->raycastTarget) continue;
        Vector2 local;
        if (!RectTransform::ScreenPointToLocalPoint(p.localToScreen, screenPoint, local)) continue;
        if (!p.graphic->GetRectTransform().GetRect().Contains(local)) continue;
        if (Accepts(*p.graphic, screenPoint)) return p.graphic;
    }
    return nullptr;
}

bool EventSystem::Accepts(Graphic& graphic, Vector2 screenPoint) {
    for (const auto& component : graphic.Owner().Components()) {
        const auto* filter = dynamic_cast<const RaycastFilter*>(component.get());
        if (!filter || !component->IsAlive() || !component->Enabled()) continue;
        // Stays true if the guarded call ends without an answer, so a failing filter does not
        // block the touch.
        bool valid = true;
        world.Guard(*component, "raycast filter",
                    [&] { valid = filter->IsRaycastLocationValid(screenPoint, nullptr); });
        if (!valid) return false;
    }
    return true;
}

Button* EventSystem::ButtonAt(Vector2 screenPoint) {
    Graphic* graphic = Raycast(screenPoint);
    return graphic ? graphic->Owner().GetComponentInParent<Button>() : nullptr;
}

void EventSystem::PointerDown(Vector2 screenPoint, int finger) {
    // Drops a press whose finger-up never arrived, which keeps at most one entry per finger.
    std::erase_if(presses, [finger](const Press& p) { return p.finger == finger; });
    if (Button* button = ButtonAt(screenPoint)) presses.push_back({finger, Ref<Button>(button)});
}

void EventSystem::PointerUp(Vector2 screenPoint, int finger) {
    const auto it =
        std::find_if(presses.begin(), presses.end(), [finger](const Press& p) { return p.finger == finger; });
    if (it == presses.end()) return;
    const Ref<Button> pressed = it->button;
    // Removed before Press runs, because a handler may call the pointer entry points and change
    // presses, which would invalidate the iterator.
    presses.erase(it);
    if (Button* button = pressed.Get(); button && ButtonAt(screenPoint) == button) button->Press();
}

bool EventSystem::Click(std::string_view objectName) {
    SceneObject* object = world.FindByName(objectName);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!button || !rect) return false;
    const std::array<Vector3, 4> corners = rect->GetWorldCorners();
    // Averaging corners 0 and 2 gives the middle: (100, 200) and (300, 260) make (200, 230).
    const Vector2 centre = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    return ButtonAt(centre) == button && button->Press();
}

}  // namespace engine
