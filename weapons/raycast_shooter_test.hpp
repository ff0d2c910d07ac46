#pragma once

#include "engine/math/math.hpp"
#include "engine/physics/collision_matrix.hpp"
#include "engine/scene/component.hpp"

// A test shooter with no effect on the game: a primary press casts a ray against `layers` and the
// answer is not used. What `unpin` and `force` should do on a hit is not settled.
class RaycastShooterTest : public engine::Component {
  public:
    static constexpr float kReach = 10000.0f;

    engine::LayerMask layers = 0;
    float unpin = 10;
    float force = 10;

    // Called on a primary press with the ray from the main camera through the pointer.
    bool Shoot(engine::Vector3 origin, engine::Vector3 direction);
};
