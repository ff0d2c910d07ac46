/*
 * Holds a body's settings and velocities and passes them on to Bullet. While a Bullet body exists,
 * velocities are read from it; otherwise the fields here hold them, so a velocity or impulse given
 * earlier is not lost. Setting changes never touch Bullet directly: they mark the body dirty with
 * the physics world it has joined.
 */
#include "engine/physics/rigid_body.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/log/trace.hpp"
#include "engine/physics/bullet_helpers.hpp"
#include "engine/physics/physics_world.hpp"

namespace engine {

RigidBody::RigidBody(float mass) : mass(mass) {}

// Velocities are read through the accessors, because Bullet's live values may have moved on from
// the fields. Pending force, the Bullet body and the world pointer keep their defaults.
RigidBody::RigidBody(const RigidBody& other)
    : Component(other),
      mass(other.mass),
      kinematic(other.kinematic),
      detectCollisions(other.detectCollisions),
      useGravity(other.useGravity),
      drag(other.drag),
      angularDrag(other.angularDrag),
      collisionDetection(other.collisionDetection),
      velocity(other.Velocity()),
      angularVelocity(other.AngularVelocity()) {}

RigidBody::~RigidBody() = default;

void RigidBody::SetMass(float value) {
    mass = value;
    SettingsChanged();
}

void RigidBody::SetKinematic(bool value) {
    if (kinematic == value) return;
    kinematic = value;
    SettingsChanged();
}

void RigidBody::SetDetectCollisions(bool value) {
    if (detectCollisions == value) return;
    detectCollisions = value;
    SettingsChanged();
}

void RigidBody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    SettingsChanged();
}

void RigidBody::SetDrag(float value) {
    drag = value;
    SettingsChanged();
}

void RigidBody::SetAngularDrag(float value) {
    angularDrag = value;
    SettingsChanged();
}

void RigidBody::SetCollisionDetection(CollisionDetection value) {
    if (collisionDetection == value) return;
    collisionDetection = value;
    SettingsChanged();
}

Vector3 RigidBody::Velocity() const {
    return body ? bullet::FromBullet(body->getLinearVelocity()) : velocity;
}

void RigidBody::SetVelocity(Vector3 value) {
    velocity = value;
    if (!body) return;
    body->setLinearVelocity(bullet::ToBullet(value));
    // Bullet does not move a sleeping body, so it must be woken for the new velocity to show.
    body->activate();
}

Vector3 RigidBody::AngularVelocity() const {
    return body ? bullet::FromBullet(body->getAngularVelocity()) : angularVelocity;
}

void RigidBody::SetAngularVelocity(Vector3 value) {
    angularVelocity = value;
    if (!body) return;
    body->setAngularVelocity(bullet::ToBullet(value));
    body->activate();
}

void RigidBody::AddForce(Vector3 force, ForceMode mode) {
    if (mode == ForceMode::Force) {
        // Calls before a step add up; a kinematic body drops the force at once instead of saving
        // it.
        if (!kinematic) pendingForce += force;
        return;
    }
    // Traced as asked for, also when a kinematic body ignores it.
    if (Trace::Enabled())
        Trace::Emit("impulse", {{"body", Owner().Name()}, {"v", {force.x, force.y, force.z}}});
    if (kinematic) return;
    if (body) {
        body->applyCentralImpulse(bullet::ToBullet(force));
        body->activate();
    } else {
        // Impulse over mass: 10 newton-seconds on mass 2 add 5 units per second. The floor in
        // EffectiveMass() prevents division by zero.
        velocity += force / EffectiveMass();
    }
}

bool RigidBody::IsSleeping() const {
    return body && !body->isActive();
}

void RigidBody::OnEnabled() {
    PhysicsWorld::Current().AddBody(*this);
}

void RigidBody::OnDisabled() {
    if (physics) physics->RemoveBody(*this);
}

void RigidBody::SettingsChanged() {
    if (physics) physics->MarkDirty(*this);
}

}  // namespace engine
