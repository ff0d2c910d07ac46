#pragma once

#include "engine/math/math.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/raycast_filter.hpp"
#include "engine/ui/rect_transform.hpp"

namespace Tallfern::Core::Runtime::Tutorial {

// A tutorial spotlight: covers its own rectangle with its colour except for a hole over one target
// rectangle, and lets touches through only inside the hole. Its rectangle is expected to have its
// pivot in the centre.
class GuideMask : public engine::Graphic, public engine::RaycastFilter {
  public:
    // The mask that ran Init last.
    static inline engine::Ref<GuideMask> Self;

    void Init();
    // Shows the mask with a hole over `target`: the pass-through area is laid over the target once,
    // here, so the hole does not follow a target that moves later. A null target leaves no hole.
    void Play(engine::RectTransform* target);
    void Close();

    bool IsRaycastLocationValid(engine::Vector2 sp, const engine::Camera* eventCamera) const override;

    // Set up once the mask exists.
    void OnCreate() override { Init(); }
    void OnLateFrame() override { RefreshView(); }

  protected:
    void OnPopulateMesh(engine::VertexHelper& toFill) override;

  private:
    void RefreshView();

    engine::Ref<engine::RectTransform> _target;
    engine::Vector2 _targetMin{0};
    engine::Vector2 _targetMax{0};

  public:
    // The mask's own pass-through rectangle, authored as a child of the mask.
    engine::Ref<engine::RectTransform> _targetArea;
    engine::Ref<engine::Camera> camera;
};

}  // namespace Tallfern::Core::Runtime::Tutorial
