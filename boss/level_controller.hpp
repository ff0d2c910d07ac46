#pragma once

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

// The level's anchor points; every frame it puts the follower point on the middle of the boss's
// body, flattened onto z = 0, for the knockback's choice of ground.
class LevelController : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> boss;
    // Where a newly chosen weapon is placed.
    engine::Ref<engine::SceneObject> posStart;
    engine::Ref<engine::Transform> posStartBoss;
    // Moves with the ragdoll.
    engine::Ref<engine::Transform> bossBoxMiddle;
    engine::Ref<engine::Transform> followBossTrans;

    void OnFrame() override;

  private:
    engine::Vector3 position{0};
};
