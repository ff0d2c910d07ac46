/*
 * Converts points between screen pixels, viewport fractions and world space, and builds the
 * matching view and projection matrices. Screen and world conversions pass through viewport space,
 * with z carried along as the depth. Everything is computed on each call from the transform, the
 * fields and the current Screen size, so a resize needs no notification.
 */
#include "engine/render/camera.hpp"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"

namespace engine {
namespace {

float TanHalfFov(const Camera& camera) {
    return std::tan(glm::radians(camera.fieldOfView) * 0.5f);
}

}  // namespace

Camera* Camera::Main() {
    const World* world = World::CurrentOrNull();
    return world ? Main(*world) : nullptr;
}

Camera* Camera::Main(const World& world) {
    return world.FindFirst<Camera>(
        [](const Camera& c) { return c.Enabled() && c.Owner().CompareTag(kMainCameraTag); });
}

Rect Camera::PixelRect() const {
    const float w = static_cast<float>(Screen::width);
    const float h = static_cast<float>(Screen::height);
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // A rectangle without height counts as square, which keeps the divisions by the aspect finite.
    return r.height > 0 ? r.width / r.height : 1.0f;
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect r = PixelRect();
    return {r.width > 0 ? (screen.x - r.x) / r.width : 0, r.height > 0 ? (screen.y - r.y) / r.height : 0,
            screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float t = TanHalfFov(*this);
    const float depth = viewport.z;
    // Viewport 0..1 becomes -1..1, then scales with the half extent of the view at that depth.
    // With a 60 degree view t is about 0.577, so at aspect 2 and depth 10 the right edge lies 11.5
    // units from the axis.
    const Vector3 view{(viewport.x * 2 - 1) * depth * t * Aspect(), (viewport.y * 2 - 1) * depth * t, depth};
    const Transform& tr = GetTransform();
    return tr.Position() + tr.Rotation() * view;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& tr = GetTransform();
    // Only position and rotation are undone, as in WorldToCameraMatrix, so the transform's scale
    // does not affect projection.
    const Vector3 view = glm::inverse(tr.Rotation()) * (world - tr.Position());
    const float t = TanHalfFov(*this);
    // A point in the camera's own plane has no projection; it lands on the centre.
    if (std::abs(view.z) < 1e-12f) return {0.5f, 0.5f, view.z};
    // The sign of view.z is kept: a point behind the camera comes out mirrored through the centre
    // with a negative z, which callers must check.
    const float ndcX = view.x / (view.z * t * Aspect());
    const float ndcY = view.y / (view.z * t);
    return {(ndcX + 1) * 0.5f, (ndcY + 1) * 0.5f, view.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

std::pair<Vector3, Vector3> Camera::ScreenBounds(const glm::mat4& localToWorld, Vector3 lo,
                                                 Vector3 hi) const {
    Vector3 min(1e9f), max(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the counter pick lo or hi for x, y and z, so corner 5 is (hi.x, lo.y,
        // hi.z).
        const Vector3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
        const Vector3 p = WorldToScreenPoint(Vector3(localToWorld * glm::vec4(local, 1)));
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    return {min, max};
}

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    // The given z is ignored. The near distance must be above zero, or the point would coincide
    // with the camera and leave no direction.
    const Vector3 onNear = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    return {onNear, math::Normalize(onNear - GetTransform().Position())};
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    return ViewportPointToRay(ScreenToViewportPoint(screen));
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const Transform& tr = GetTransform();
    const glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1), tr.Position()) * glm::mat4_cast(tr.Rotation());
    return glm::inverse(cameraToWorld);
}

glm::mat4 Camera::ProjectionMatrix() const {
    return glm::perspectiveLH_NO(glm::radians(fieldOfView), Aspect(), nearClipPlane, farClipPlane);
}

}  // namespace engine
