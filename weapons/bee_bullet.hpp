#pragma once

#include "engine/animation/animator.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/rigid_body.hpp"
#include "weapons/bullet.hpp"

// The bee: a body steered every physics step straight at the boss's middle with a sideways sine
// wobble, until it first touches the boss or the floor; then it drops, and every later touch of
// the boss's body stings again. The base timer removes it.
class BeeBullet : public Bullet {
  public:
    engine::Ref<engine::RigidBody> rigid;
    float speedMove = 0;  // world units per second
    float amplitude = 0;  // of the wobble's speed, world units per second
    float frequency = 0;  // of the wobble, radians per second

  private:
    float startTime = 0;  // game time at SetInfo
    engine::Vector3 direction{0};
    engine::Vector3 orthogonal{0};

  public:
    // Disabled on its first touch.
    engine::Ref<engine::Animator> animator;
    bool IsMove = false;

    // The base set-up, then the course at the boss's middle and the buzz.
    void SetInfo(std::int32_t _damage, engine::Vector3 rotate) override;
    // Physics flies it.
    void OnFrame() override {}
    void OnPhysicsStep() override;
    void OnContact(const engine::Contact& contact) override;
};
