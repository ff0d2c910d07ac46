#pragma once

#include "engine/physics/contact.hpp"
#include "engine/physics/rigid_body.hpp"
#include "weapons/bullet.hpp"

// The vampire teeth: thrown once at the boss's middle, aimed a random amount higher or lower, then
// falling freely; every touch of the boss's body bites. Gone 2.2 s after they start.
class VampireBullet : public Bullet {
  public:
    engine::Ref<engine::RigidBody> rigid;

  private:
    engine::Vector3 velocity{0};  // not used

  public:
    engine::Ref<engine::Transform> target;  // not used

  private:
    engine::Vector3 position{0};  // where they were launched
    float gravity = -10;          // not used here

  public:
    float hight = 0;  // not used here
    bool IsMove = false;

    // The throw is the strength of a force applied for one physics step.
    static constexpr float kThrowForce = 2500;

    void OnFirstFrame() override;
    // The base set-up, then the throw and the snap.
    void SetInfo(std::int32_t _damage, engine::Vector3 rotate) override;
    // Physics flies them.
    void OnFrame() override {}
    void OnContact(const engine::Contact& contact) override;
};
