#pragma once

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

// A jagged bolt from a start object to an end object, redrawn a few times a second into the line
// renderer on the same scene object. Without a start object it starts at this object; without an
// end object, or a line renderer, it draws nothing. Its zigzag comes from engine::Random.
class LightningBoltEffect : public Component {
  public:
    Ref<SceneObject> startPointObject;
    Ref<SceneObject> endPointObject;
    int segments = 12;
    float jitter = 0.3f;            // largest sideways step, in units
    float refreshInterval = 0.05f;  // seconds between new shapes

    Vector3 StartPoint() const;
    // Redraws the bolt now; false when it has no end point or no line renderer.
    bool Regenerate();

    void OnEnabled() override;
    void OnLateFrame() override;

  private:
    float sinceRefresh = 0;
};

}  // namespace engine
