#pragma once

#include "engine/math/math.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

// The velocity of a body heading along `direction` at `speed` while weaving along `orthogonal`
// with a sideways speed of `amplitude` times sin(elapsed seconds x `frequency`).
engine::Vector3 WeaveVelocity(engine::Vector3 direction, engine::Vector3 orthogonal, float speed,
                              float amplitude, float frequency, float elapsed);

// A test mover: drives its body towards `target`'s start-up position, weaving sideways. It does
// not stop there.
class Mover : public engine::Component {
  public:
    engine::Ref<engine::RigidBody> rb;
    engine::Ref<engine::Transform> target;
    float speed = 0;
    float amplitude = 0;
    float frequency = 0;  // radians per second

    void OnFirstFrame() override;
    void OnPhysicsStep() override;

  private:
    float startTime = 0;
    engine::Vector3 direction{0};
    // (0, direction.z, direction.x): vertical for a mover heading along z.
    engine::Vector3 orthogonal{0};
};
