#pragma once

#include "engine/math/math.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"

// Keeps a picture in the world, such as the dialog bubble, whole on the screen: each frame its object
// starts again at its parent's place and, where `part` would be seen off the screen, over the weapon
// bar or under the health bar, it is moved just as far as keeps it clear of them, in the plane facing
// the camera. `pointer` (the bubble's tail) is moved back along the way, as far as `part` reaches,
// so that it still points at what the parent follows.
class StayInView : public engine::Component {
  public:
    engine::Ref<engine::MeshRenderer> part;
    engine::Ref<engine::RectTransform> above;  // kept above its top edge
    engine::Ref<engine::RectTransform> below;  // kept below its bottom edge
    engine::Ref<engine::Transform> pointer;
    float margin = 0.02f;  // kept from the edges, as a share of the screen's width

    void OnFirstFrame() override;
    void OnLateFrame() override;

  private:
    engine::Vector3 pointerAt{0};
};
