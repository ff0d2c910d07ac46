/*
 * Stores the settings of a joint and registers it with the physics world while it is enabled. The
 * constraint itself is made by the world, so a setter only has to take the joint out and put it
 * back.
 */
#include "engine/physics/character_joint.hpp"

#include <btBulletDynamicsCommon.h>

#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"

namespace engine {

CharacterJoint::CharacterJoint(RigidBody* connected) : connectedBody(connected) {}

// Copies settings only. The world pointer, the constraint and the captured rest pose keep their
// defaults, so the copy belongs to no world until it is enabled.
CharacterJoint::CharacterJoint(const CharacterJoint& other)
    : Component(other),
      connectedBody(other.connectedBody),
      anchor(other.anchor),
      axis(other.axis),
      swingAxis(other.swingAxis),
      swingLimit1(other.swingLimit1),
      swingLimit2(other.swingLimit2),
      twistLimit(other.twistLimit) {}

CharacterJoint::~CharacterJoint() = default;

RigidBody* CharacterJoint::ConnectedBody() const {
    return connectedBody.Get();
}

void CharacterJoint::SetConnectedBody(RigidBody* value) {
    connectedBody = value;
    SettingsChanged();
}

void CharacterJoint::SetAnchor(Vector3 value) {
    anchor = value;
    SettingsChanged();
}

void CharacterJoint::SetAxis(Vector3 value) {
    axis = value;
    SettingsChanged();
}

void CharacterJoint::SetSwingAxis(Vector3 value) {
    swingAxis = value;
    SettingsChanged();
}

void CharacterJoint::SetLimits(float swing1, float swing2, float twist) {
    swingLimit1 = swing1;
    swingLimit2 = swing2;
    twistLimit = twist;
    SettingsChanged();
}

void CharacterJoint::OnEnabled() {
    PhysicsWorld::Current().AddJoint(*this);
}

void CharacterJoint::OnDisabled() {
    if (physics) physics->RemoveJoint(*this);
}

// A new rest pose and new limits take hold at the next step.
void CharacterJoint::SettingsChanged() {
    // Outside a world the new values simply wait for the next AddJoint.
    if (!physics) return;
    // RemoveJoint clears `physics`, so the world is held by reference first.
    PhysicsWorld& world = *physics;
    world.RemoveJoint(*this);
    world.AddJoint(*this);
}

}  // namespace engine
