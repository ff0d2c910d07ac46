#include "boss/stay_in_view.hpp"

#include <algorithm>

#include "engine/render/camera.hpp"
#include "engine/screen/screen.hpp"

namespace {

// How far [lo, hi] must move to lie inside [min, max]; when it cannot, its low end is put at min.
float Into(float lo, float hi, float min, float max) {
    if (hi > max) return std::max(max - hi, min - lo);
    return std::max(min - lo, 0.0f);
}

}  // namespace

void StayInView::OnFirstFrame() {
    if (pointer) pointerAt = pointer->LocalPosition();
}

void StayInView::OnLateFrame() {
    engine::Transform& t = GetTransform();
    t.SetLocalPosition(engine::Vector3(0));
    if (pointer) pointer->SetLocalPosition(pointerAt);
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera || !part || !part->mesh) return;

    const auto [lo, hi] = part->mesh->Bounds();
    const auto [near, far] = camera->ScreenBounds(part->GetTransform().LocalToWorldMatrix(), lo, hi);
    const engine::Vector2 min(near), max(far);
    const float depth = far.z;
    if (depth <= 0) return;  // behind the camera: nothing to keep in view

    const float width = static_cast<float>(engine::Screen::width);
    const float gap = margin * width;
    float floor = gap, ceiling = static_cast<float>(engine::Screen::height) - gap;
    if (above) floor = above->GetWorldCorners()[1].y + gap;
    if (below) ceiling = below->GetWorldCorners()[0].y - gap;
    const engine::Vector2 shift(Into(min.x, max.x, gap, width - gap), Into(min.y, max.y, floor, ceiling));
    if (shift == engine::Vector2(0)) return;

    const engine::Vector3 centre((min + max) * 0.5f, depth);
    const engine::Vector3 move =
        camera->ScreenToWorldPoint(centre + engine::Vector3(shift, 0)) - camera->ScreenToWorldPoint(centre);
    t.SetPosition(t.Position() + move);
    if (!pointer) return;
    // Back under the parent's place, but not past the part's own edge.
    const engine::Vector3 local = t.LocalPosition();
    const float reach = (hi.x - lo.x) * 0.5f * 0.8f;
    engine::Vector3 at = pointerAt;
    at.x = std::clamp(pointerAt.x - local.x, -reach, reach);
    pointer->SetLocalPosition(at);
}
