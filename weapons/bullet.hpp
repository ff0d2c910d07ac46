#pragma once

#include <cstdint>

#include "engine/math/math.hpp"
#include "engine/physics/collider.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"
#include "weapons/weapon_reach.hpp"

namespace engine {
struct Contact;
class RigidBody;
}  // namespace engine

// A projectile: flies straight at the boss from where SetInfo finds it, and on touching the boss's
// body explodes, takes `damage` from the boss and is gone. It removes itself 5 s after it starts.
// Base of the launchers' projectiles.
class Bullet : public engine::Component {
  public:
    engine::Vector3 moveDir{0};  // unit
    float speed = 0;             // world units per second
    engine::Ref<engine::Transform> bulletMesh;
    std::int32_t damage = 0;
    // Handed on by its launcher before SetInfo.
    WeaponReach reach;

    // Schedules the removal.
    void OnFirstFrame() override;
    // Aims at the boss's root with a scatter of at most 0.2 units in x and y; `rotate` is not used.
    virtual void SetInfo(std::int32_t _damage, engine::Vector3 rotate);
    // Only colliders tagged "BossRagdoll" count.
    void OnTrigger(engine::Collider& other) override;
    // The straight flight.
    void OnFrame() override;

    void SetMeshRotate();

  protected:
    // SetInfo's damage, speed and scattered aim, at `target`.
    void SetInfoTowards(std::int32_t _damage, engine::Vector3 target);
    // Gone at once: a projectile that touches two of the boss's parts in one step hits once.
    void DestroySelf();

    // The tuning in its reach.
    const GameConfig& Config() const;
    // The touch of the projectiles that physics flies (the bee, the teeth): on the boss's body they
    // stop being steered and fall, take `damage` from the boss and throw its ragdoll by the config's
    // `force`; on the floor they stop and fall. Says which of the two it was, if either.
    enum class Touch { Other, Boss, Ground };
    Touch FallOnTouch(const engine::Contact& contact, engine::RigidBody& rigid, bool& isMove,
                      float GameConfig::*force);
    // The world position of the boss's middle and of its root.
    engine::Vector3 BossMiddle() const;
    engine::Vector3 BossRoot() const;
};
