#pragma once

#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/math/math.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

// Switches the boss between its animated body and a loose ragdoll, and throws the ragdoll on a hit
// in the direction the arena surface of the boss's region gives. Objects named "Boss" keep their
// authored collider and body settings in both states.
class GroundManager;

class RagdollToggle : public engine::Component {
  public:
    // Enabled while animated, off while a ragdoll.
    engine::Ref<engine::Animator> Animator;
    // The collider of this object, taken on creation: on while animated.
    engine::Ref<engine::Collider> collider;
    // Of this object and its active descendants, gathered before the first frame.
    std::vector<engine::Ref<engine::Collider>> colliders;
    std::vector<engine::Ref<engine::RigidBody>> rigidbodys;
    std::vector<engine::Ref<engine::CharacterJoint>> CharacterJoints;
    // The arena's surfaces, which choose a knockback's direction; handed over when the scene is built.
    engine::Ref<GroundManager> groundManager;

    void OnCreate() override;
    void OnFirstFrame() override;

    // True: bones collide and fall freely, animator and main collider off. False: the reverse,
    // bones kinematic. `vtForce` changes nothing.
    void RagdollActive(bool active, engine::Vector2 vtForce);
    // A hit: ragdoll at once, then one frame later an impulse of `force` on every body, its
    // direction from the ground the boss's region picks.
    void AddForce(float force);
    // The same delayed impulse from the x and y of `vtForce`, without switching to the ragdoll.
    void AddForce(engine::Vector3 vtForce);
    // Animated again, and the animator told to idle.
    void SetNormal();
    void SetActiveAnimator(bool isActive);
    // Destroys at once every collider, then every joint, then every body gathered, and forgets them.
    void DestroyRigid();

  private:
    void GetRigid();
    engine::Routine IeAddForce(engine::Vector2 vtForces);
};
