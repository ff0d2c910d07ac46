#pragma once

#include "engine/math/math.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

// A test mover aimed at the boss: until SetInfo is called its direction is zero and it holds its
// body still.
class MoveSin : public engine::Component {
  public:
    engine::Ref<engine::RigidBody> rb;
    float speed = 0;
    float amplitude = 0;
    float frequency = 0;  // radians per second

    // Aims at the boss's root object from where the mover is now; the weave is horizontal.
    void SetInfo(const engine::Transform& boss);
    void OnPhysicsStep() override;

  private:
    float startTime = 0;
    engine::Vector3 direction{0};
    engine::Vector3 orthogonal{0};
};
