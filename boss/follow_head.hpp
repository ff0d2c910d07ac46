#pragma once

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

// Keeps its object 3.5 above the followed head, at the fixed depth 0.23 whatever the head's depth.
class FollowHead : public engine::Component {
  public:
    engine::Ref<engine::Transform> head;

    void OnFrame() override;

  private:
    engine::Vector3 position{0};
};
