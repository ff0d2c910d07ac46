#pragma once

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

class LineRenderer;

// A jagged bolt from a start object to an end object, redrawn a few times a second into the line
// renderer on the same scene object, and into `glow` when set: a wider, dimmer strip along the
// same points. Each new shape is a little thinner or dimmer than the last at random, so the bolt
// flickers. Without a start object it starts at this object; without an end object, or a line
// renderer, it draws nothing. Its zigzag and flicker come from engine::Random.
class LightningBoltEffect : public Component {
  public:
    Ref<SceneObject> startPointObject;
    Ref<SceneObject> endPointObject;
    Ref<LineRenderer> glow;
    int segments = 12;
    float jitter = 0.3f;            // largest sideways step, in units, at the bolt's middle
    float refreshInterval = 0.05f;  // seconds between new shapes
    float width = 0.1f;
    Color color = Color::White();
    float glowWidth = 0.4f;
    Color glowColor{0.4f, 0.6f, 1, 0.3f};
    float flicker = 0;  // each shape's width and brightness are cut by up to this fraction

    Vector3 StartPoint() const;
    // Redraws the bolt now; false when it has no end point or no line renderer.
    bool Regenerate();

    void OnEnabled() override;
    void OnLateFrame() override;

  private:
    float sinceRefresh = 0;
};

}  // namespace engine
