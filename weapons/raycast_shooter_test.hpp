#pragma once

#include "engine/input/touch_listener.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/collision_matrix.hpp"
#include "engine/scene/component.hpp"

// A test shooter with no effect on the game: a primary press casts a ray from the main camera
// through the pointer against `layers`, and the answer is not used. What `unpin` and `force`
// should do on a hit is not settled.
class RaycastShooterTest : public engine::Component, public engine::TouchListener {
  public:
    static constexpr float kReach = 10000.0f;

    engine::LayerMask layers = 0;
    float unpin = 10;
    float force = 10;

    bool Shoot(engine::Vector3 origin, engine::Vector3 direction);
    // Shots cast so far and whether the last one hit: for checking the shooter, not for play.
    int Shots() const { return shots; }
    bool LastShotHit() const { return lastHit; }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnFingerDown(const engine::Finger& finger) override;

  private:
    int shots = 0;
    bool lastHit = false;
};
