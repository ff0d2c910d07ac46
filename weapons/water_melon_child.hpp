#pragma once

#include "engine/math/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

// One half of a broken watermelon: thrown off on its own, it lies still where it lands on the
// floor and goes 1.5 s later.
class WaterMelonChild : public engine::Component {
  public:
    engine::Ref<engine::RigidBody> rigid;
    // The impulse given at the break, in world axes.
    engine::Vector3 force{0};
    engine::Ref<engine::Collider> col;  // not used

    // Off its holder, keeping where it stands, with `force` as an impulse.
    void AddForce();
    void OnContact(const engine::Contact& contact) override;
};
