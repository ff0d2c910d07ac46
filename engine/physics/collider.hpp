#pragma once

#include <memory>

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"

class btCollisionObject;
class btConvexShape;

namespace engine {

class PhysicsWorld;
class RigidBody;

// A collision shape on a scene object. It belongs to the nearest active rigid body on its object or
// above it (several colliders of one body make a compound shape) and is static when there is none.
// A trigger reports the colliders it overlaps and never pushes them. The physics layer is the scene
// object's layer. Sizes follow the transform's world scale as it is when the collider is enabled;
// the offset and turn of a collider below its body are fixed when the body's shape is built.
class Collider : public Component {
  public:
    ~Collider() override;

    // Offset of the shape's centre, in the object's local space.
    Vector3 Center() const { return center; }
    void SetCenter(Vector3 value);
    bool IsTrigger() const { return trigger; }
    void SetTrigger(bool value);
    // The body this collider is part of; null when it is static or not in the physics world.
    RigidBody* AttachedBody() const { return body; }

    void OnEnabled() final;
    void OnDisabled() final;

  protected:
    explicit Collider(Vector3 center);
    // Settings are copied; the copy joins the physics world when it is enabled.
    Collider(const Collider& other);
    // Makes changed settings take effect (the collider's contacts start over).
    void SettingsChanged();

  private:
    friend class PhysicsWorld;
    // The shape at this world scale, centred on the collider's centre.
    virtual std::unique_ptr<btConvexShape> MakeShape(Vector3 scale) const = 0;
    // Shares a body's mass out among its colliders.
    virtual float Volume(Vector3 scale) const = 0;

    Vector3 center;
    bool trigger = false;

    // Kept by the physics world while the collider is in it.
    PhysicsWorld* physics = nullptr;
    RigidBody* body = nullptr;
    std::unique_ptr<btConvexShape> shape;
    std::unique_ptr<btCollisionObject> object;  // its own Bullet object when static or a trigger
    // The pose the own object was last given, so that a collider that stays put costs no conversion.
    Vector3 objectPosition{0};
    Quaternion objectRotation = math::Identity();
    Vector3 shapeScale{1};
    int layer = 0;
};

}  // namespace engine
