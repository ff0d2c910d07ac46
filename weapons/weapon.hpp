#pragma once

#include <cstdint>
#include <memory>

#include "engine/animation/animator.hpp"
#include "engine/routine/job.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "vocab/game_enums.hpp"
#include "vocab/weapon_data.hpp"

class Bullet;

// Base of every weapon the player holds. The first OnAttack after a finger up starts the weapon's
// attack routine as a job; SetFingerUp kills it.
class Weapon : public engine::Component {
  public:
    // Bound by the weapon manager before the first frame.
    std::shared_ptr<WeaponData> weaponData;
    // May be empty: triggers are skipped then.
    engine::Ref<engine::Animator> animator;
    // The muzzle.
    engine::Ref<engine::Transform> posFire;
    WeaponState weaponState = WeaponState::Normal;
    // Keeps the last handle, killed or not.
    engine::Job jobAttack;
    // The visible model.
    engine::Ref<engine::SceneObject> mesh;

    // Attack start; the base does nothing.
    virtual void OnAttack() {}
    virtual void SetFingerUp();
    // The base waits a frame and ends.
    virtual engine::Routine IeAttack();

    void PlayAnim(std::int32_t animName);
    void SetWeaponState(WeaponState _state);

    // The launchers' attack (see weapons/launch_routine.hpp). A member, not a free function: clang's
    // fuzzing build cannot compile a free coroutine here.
    engine::Routine IeLaunchProjectiles(BulletType type, Bullet& (*as)(Bullet&));

  protected:
    // The attack start every concrete weapon shares.
    void StartAttack();
};
