#pragma once

#include "engine/math/math.hpp"

namespace engine {

class Camera;

// Implemented by a component on a graphic's object to decide, point by point, whether a touch that
// lands on the graphic is caught by it (true) or passes through to what lies below (false).
class RaycastFilter {
  public:
    virtual ~RaycastFilter() = default;
    // `eventCamera` is the camera the touch's canvas is seen through; screen-space canvases have
    // none, so the event system passes null.
    virtual bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const = 0;
};

}  // namespace engine
