#pragma once

#include <glm/mat4x4.hpp>
#include <utility>

#include "engine/math/math.hpp"
#include "engine/render/ray.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class World;

// A perspective camera looking along its transform's forward (+z). Screen points are pixels from
// the bottom-left corner of the screen, with z the distance in front of the camera along its view
// axis; viewport points are the same as fractions (0..1) of the camera's rectangle.
class Camera : public Component {
  public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // The first active, enabled camera whose object is tagged "MainCamera"; nullptr when none.
    static Camera* Main();
    static Camera* Main(const World& world);

    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    Rect rect{0, 0, 1, 1};  // the part of the screen drawn to, as fractions
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1};

    // The camera's rectangle in screen pixels, from the current screen size.
    Rect PixelRect() const;
    float Aspect() const;

    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The screen box around the box [lo, hi] of a local space placed by `localToWorld`: its corners'
    // least and greatest screen points, z the nearest and the farthest depth.
    std::pair<Vector3, Vector3> ScreenBounds(const glm::mat4& localToWorld, Vector3 lo, Vector3 hi) const;
    // From the near plane through the point, away from the camera.
    Ray ViewportPointToRay(Vector3 viewport) const;
    Ray ScreenPointToRay(Vector3 screen) const;

    // World to the camera's left-handed view space (scale ignored), and view to clip space with
    // depth -1 at the near plane and 1 at the far plane.
    glm::mat4 WorldToCameraMatrix() const;
    glm::mat4 ProjectionMatrix() const;
};

}  // namespace engine
