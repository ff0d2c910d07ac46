/*
 * Registers a collider with the physics world while it is enabled and re-registers it when a
 * setting changes, which makes the world build its shape again.
 */
#include "engine/physics/collider.hpp"

#include <btBulletCollisionCommon.h>

#include "engine/physics/physics_world.hpp"

namespace engine {

Collider::Collider(Vector3 center) : center(center) {}

// The world pointer, body and shapes are left at their defaults.
Collider::Collider(const Collider& other) : Component(other), center(other.center), trigger(other.trigger) {}

Collider::~Collider() = default;

void Collider::SetCenter(Vector3 value) {
    center = value;
    SettingsChanged();
}

void Collider::SetTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    SettingsChanged();
}

void Collider::OnEnabled() {
    PhysicsWorld::Current().AddCollider(*this);
}

void Collider::OnDisabled() {
    if (physics) physics->RemoveCollider(*this);
}

void Collider::SettingsChanged() {
    if (!physics) return;
    // Kept in a reference because RemoveCollider sets `physics` to null.
    PhysicsWorld& world = *physics;
    world.RemoveCollider(*this);
    world.AddCollider(*this);
}

}  // namespace engine
