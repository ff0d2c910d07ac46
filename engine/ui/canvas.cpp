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
    RectTransform& rect = RectTransform::On(Owner());
    const Vector2 screen = ScreenSize();
    const float scale = ScaleFactor();
    rect.AdoptSubtree();
    rect.anchorMin = Vector2(0);
    rect.anchorMax = Vector2(0);
    rect.pivot = Vector2(0.5f);
    rect.sizeDelta = screen / scale;
    rect.anchoredPosition = screen * 0.5f;
    GetTransform().SetLocalScale(Vector3(scale));
    rect.Layout();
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
