#pragma once

#include <memory>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/physics/collision_matrix.hpp"
#include "engine/scene/component.hpp"

class btCollisionShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,    // newtons, acting during the next physics step only
    Impulse,  // newton-seconds, changing the velocity at once
};

enum class CollisionDetection {
    Discrete,
    Continuous,  // swept each step, so fast bodies do not pass through thin colliders
};

// A body moved by the physics world. A dynamic body drives its transform (written back after every
// step, the local pose recomputed under the parent); a kinematic body follows its transform and
// pushes dynamic bodies out of its way. Its shape is made of the colliders that belong to it.
// Moving the transform of a dynamic body by hand teleports the body; the motion of its parents does
// not.
class RigidBody final : public Component {
  public:
    explicit RigidBody(float mass = 1.0f);
    // Settings and velocities are copied; the copy joins the physics world when it is enabled.
    RigidBody(const RigidBody& other);
    ~RigidBody() override;

    float Mass() const { return mass; }
    void SetMass(float value);
    bool IsKinematic() const { return kinematic; }
    void SetKinematic(bool value);
    // Off: its colliders neither touch nor trigger anything (queries still find them).
    bool DetectCollisions() const { return detectCollisions; }
    void SetDetectCollisions(bool value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    // Exponential decay rates of the velocities, per second.
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    CollisionDetection GetCollisionDetection() const { return collisionDetection; }
    void SetCollisionDetection(CollisionDetection value);

    // World units per second; a kinematic body reports the velocity of its last move.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 value);
    // Radians per second about each world axis.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 value);
    // At the centre of mass. Ignored by kinematic bodies.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    bool IsSleeping() const;

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    friend class PhysicsWorld;
    static constexpr float kMinimumMass = 1e-6f;
    void SettingsChanged();
    bool Dynamic() const { return body && !kinematic; }
    float EffectiveMass() const { return mass > kMinimumMass ? mass : kMinimumMass; }

    float mass;
    bool kinematic = false;
    bool detectCollisions = true;
    bool useGravity = true;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    CollisionDetection collisionDetection = CollisionDetection::Discrete;
    Vector3 pendingForce{0};

    // Kept by the physics world while the body is in it; what every step reads comes first, side by
    // side with the settings above.
    std::unique_ptr<btRigidBody> body;
    Transform* transform = nullptr;  // its object's, so that the step need not look through the object
    // The centre of mass frame, in the frame of the body's transform (unscaled).
    Vector3 massCentre{0};
    Quaternion massRotation = math::Identity();
    // What the last write-back (or teleport) left in the transform and took from Bullet.
    Vector3 writtenLocalPosition{0};
    Quaternion writtenLocalRotation = math::Identity();
    Vector3 bulletPosition{0};
    Quaternion bulletRotation = math::Identity();
    Vector3 velocityBeforeStep{0};
    Vector3 velocity{0};  // held here while the body is not in the physics world
    Vector3 angularVelocity{0};
    PhysicsWorld* physics = nullptr;
    std::unique_ptr<btCollisionShape> ownShape;  // compound or empty; a single collider lends its own
    std::vector<Collider*> solids;
    std::vector<Collider*> triggers;
    LayerMask layers = 0;        // of its solid colliders
    LayerMask collidesWith = 0;  // the layers those collide with
    int depth = 0;               // in the hierarchy, so parents write back before children
    bool dirty = false;          // the Bullet body must be rebuilt before the next step or query
};

}  // namespace engine
