#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "weapons/weapon_reach.hpp"

// Points its object at the boss every frame: at the boss object while it is animated, at the
// middle of its body while it hangs as a ragdoll.
class RotateTarget : public engine::Component {
  public:
    // The boss and its anchors; bound by the weapon manager with its weapon's.
    WeaponReach reach;

    void OnFrame() override;

    // Looks at the target at once, world up as the up hint.
    void SetLookAtTarget();
    // Turns towards the target at `speed` radians per second.
    void RotateTargetTrans();

  private:
    engine::Ref<engine::Transform> target;
    float speed = 5;
};
