#pragma once

#include "weapons/bullet.hpp"

// The rocket: flies straight at the middle of the boss's body and blows up on it, pushing the
// ragdoll with GameConfig.forceRocket.
class RocketBullet : public Bullet {
  public:
    // As the plain projectile, aimed at the boss's middle rather than its root.
    void SetInfo(std::int32_t _damage, engine::Vector3 rotate) override;
    // Only colliders tagged "BossRagdoll" count: explosion, damage, push, sound, gone.
    void OnTrigger(engine::Collider& other) override;
};
