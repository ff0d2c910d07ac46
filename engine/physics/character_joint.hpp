#pragma once

#include <memory>

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class btConeTwistConstraint;

namespace engine {

class PhysicsWorld;
class RigidBody;

// Joins the rigid body on its own scene object (a bone) to a connected body (its parent bone) with
// swing and twist limits. The relative pose the two bodies have when the joint first takes hold is
// its rest pose, kept until the joint is disabled. Collisions between the two bodies are off. It
// holds nothing while either body is missing or out of the physics world.
class CharacterJoint final : public Component {
  public:
    explicit CharacterJoint(RigidBody* connected = nullptr);
    // Settings are copied (a connected body inside an instantiated tree follows the copy).
    CharacterJoint(const CharacterJoint& other);
    ~CharacterJoint() override;

    RigidBody* ConnectedBody() const;
    void SetConnectedBody(RigidBody* value);
    // Where the bodies are held together, in the object's local space.
    Vector3 Anchor() const { return anchor; }
    void SetAnchor(Vector3 value);
    // The twist axis and the first swing axis, in the object's local space.
    Vector3 Axis() const { return axis; }
    void SetAxis(Vector3 value);
    Vector3 SwingAxis() const { return swingAxis; }
    void SetSwingAxis(Vector3 value);
    // Degrees either side of the rest pose: swing about the swing axis, swing about the axis normal
    // to both, twist about the twist axis.
    float SwingLimit1() const { return swingLimit1; }
    float SwingLimit2() const { return swingLimit2; }
    float TwistLimit() const { return twistLimit; }
    void SetLimits(float swing1, float swing2, float twist);
    // The constraint holds both bodies now.
    bool IsJoined() const { return constraint != nullptr; }

    void OnEnabled() override;
    void OnDisabled() override;

  private:
    friend class PhysicsWorld;
    void SettingsChanged();

    Ref<RigidBody> connectedBody;
    Vector3 anchor{0};
    Vector3 axis = math::Right;
    Vector3 swingAxis = math::Up;
    float swingLimit1 = 30.0f;
    float swingLimit2 = 30.0f;
    float twistLimit = 20.0f;

    // Kept by the physics world while the joint is in it.
    PhysicsWorld* physics = nullptr;
    std::unique_ptr<btConeTwistConstraint> constraint;
    // The joint frame in the unscaled frames of the two bodies' transforms, captured at rest.
    bool restCaptured = false;
    Vector3 ownFramePosition{0};
    Quaternion ownFrameRotation = math::Identity();
    Vector3 connectedFramePosition{0};
    Quaternion connectedFrameRotation = math::Identity();
};

}  // namespace engine
