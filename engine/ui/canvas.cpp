#include "engine/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {
namespace {

Vector2 ScreenSize() {
    // A screen not yet sized still gets a usable canvas.
    return {static_cast<float>(std::max(Screen::width, 1)), static_cast<float>(std::max(Screen::height, 1))};
}

}  // namespace

float Canvas::ScaleFactor() const {
    const Vector2 ratio = ScreenSize() / glm::max(referenceResolution, Vector2(1));
    const float match = math::Clamp01(matchWidthOrHeight);
    return std::exp2(math::Lerp(std::log2(ratio.x), std::log2(ratio.y), match));
}

Rect Canvas::PixelRect() const {
    const Vector2 screen = ScreenSize();
    return {0, 0, screen.x, screen.y};
}

void Canvas::FitScreen() {
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactor();
    if (FollowLastLayout(screen, scale)) return;
    RectTransform& rect = RectTransform::On(Owner());
    rect.AdoptSubtree();
    // Other canvases may hold this one's rectangle in their layouts.
    if (rect.anchorMin != Vector2(0) || rect.anchorMax != Vector2(0) || rect.pivot != Vector2(0.5f) ||
        rect.sizeDelta != screen / scale || rect.anchoredPosition != screen * 0.5f)
        ++RectTransform::shapeVersion;
    rect.anchorMin = Vector2(0);
    rect.anchorMax = Vector2(0);
    rect.pivot = Vector2(0.5f);
    rect.sizeDelta = screen / scale;
    rect.anchoredPosition = screen * 0.5f;
    GetTransform().SetLocalScale(Vector3(scale));
    last.rects.clear();
    rect.Layout(&last.rects);
    last.shapeVersion = RectTransform::shapeVersion;
    last.treeVersion = GetTransform().TreeVersion();
    last.valid = true;
}

bool Canvas::FollowLastLayout(Vector2 screen, float scale) {
    if (!last.valid || last.shapeVersion != RectTransform::shapeVersion ||
        last.treeVersion != GetTransform().TreeVersion())
        return false;
    // No rectangle was made since, so the one found then is still the object's while it lives.
    const RectTransform& rect = *last.rects.front().rect;
    if (!rect.IsAlive() || rect.anchorMin != Vector2(0) || rect.anchorMax != Vector2(0) ||
        rect.pivot != Vector2(0.5f) || rect.sizeDelta != screen / scale ||
        rect.anchoredPosition != screen * 0.5f)
        return false;
    const Vector3 local = GetTransform().LocalPosition();
    if (Vector2(local.x, local.y) != rect.laidOut || GetTransform().LocalScale() != Vector3(scale))
        return false;
    bool moved = false;
    for (const RectTransform::Placed& placed : last.rects) {
        // A rectangle destroyed this frame is still in memory until the frame ends, but no longer
        // found.
        if (!placed.rect->IsAlive()) return false;
        const Vector3 at = placed.transform->LocalPosition();
        moved |= Vector2(at.x, at.y) != placed.rect->laidOut;
    }
    if (moved) AdoptMoves();
    return true;
}

void Canvas::AdoptMoves() {
    // What adopting and laying out again does to a rectangle moved through its Transform, whose
    // anchors' reference point stays where it was.
    for (size_t i = 1; i < last.rects.size(); ++i) {
        const RectTransform::Placed& placed = last.rects[i];
        RectTransform& rect = *placed.rect;
        const Vector3 local = placed.transform->LocalPosition();
        const Vector2 at(local.x, local.y);
        if (at == rect.laidOut) continue;
        rect.anchoredPosition = at - placed.anchorReference;
        const Vector2 place = placed.anchorReference + rect.anchoredPosition;
        placed.transform->SetLocalPosition({place.x, place.y, local.z});
        rect.laidOut = place;
    }
}

void Canvas::OnEnabled() {
    World& world = World::Current();
    UiSystem::Of(world).AddCanvas(*this);
    EventSystem::Of(world);  // touches reach the UI from the first canvas on
}

void Canvas::OnDisabled() {
    UiSystem::Of(World::Current()).RemoveCanvas(*this);
}

}  // namespace engine
