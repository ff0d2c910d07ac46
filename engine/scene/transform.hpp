#pragma once

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <string_view>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Position, rotation and scale of a scene object, local to its parent. Every scene object has one.
//
// The world matrix and rotation are kept once worked out, until this transform or one above it
// changes its local pose or its parent: reads of deep bone chains are then cheap. A transform whose
// pose is current has a current parent, so marking one stale stops at a stale one.
class Transform final : public Component {
  public:
    Transform() = default;
    // The copy keeps the local pose; the tree links are rebuilt by instantiate.
    Transform(const Transform& other)
        : Component(other),
          localPosition(other.localPosition),
          localRotation(other.localRotation),
          localScale(other.localScale) {}

    Vector3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(Vector3 p) {
        localPosition = p;
        Moved();
    }
    Quaternion LocalRotation() const { return localRotation; }
    void SetLocalRotation(Quaternion q) {
        localRotation = glm::normalize(q);
        Moved();
    }
    Vector3 LocalEulerAngles() const { return math::EulerAngles(localRotation); }
    void SetLocalEulerAngles(Vector3 degrees) {
        localRotation = math::Euler(degrees);
        Moved();
    }
    Vector3 LocalScale() const { return localScale; }
    void SetLocalScale(Vector3 s) {
        localScale = s;
        Moved();
    }

    Vector3 Position() const;
    void SetPosition(Vector3 world);
    Quaternion Rotation() const;
    void SetRotation(Quaternion world);
    Vector3 EulerAngles() const { return math::EulerAngles(Rotation()); }
    void SetEulerAngles(Vector3 degrees) { SetRotation(math::Euler(degrees)); }
    // The scale as seen from the world (ignores skew).
    Vector3 LossyScale() const;
    void SetPositionAndRotation(Vector3 position, Quaternion rotation);

    Vector3 Forward() const { return Rotation() * math::Forward; }
    Vector3 Up() const { return Rotation() * math::Up; }
    Vector3 Right() const { return Rotation() * math::Right; }
    void LookAt(Vector3 worldPoint, Vector3 worldUp = math::Up);
    void Translate(Vector3 worldDelta) { SetPosition(Position() + worldDelta); }
    void Rotate(Vector3 eulerDegrees) { SetLocalRotation(localRotation * math::Euler(eulerDegrees)); }

    Vector3 TransformPoint(Vector3 local) const;
    glm::mat4 LocalToWorldMatrix() const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const { return Rotation() * local; }

    Transform* Parent() const { return parent; }
    // keepWorldPose: the object stays where it is in the world; otherwise its local pose is kept.
    void SetParent(Transform* newParent, bool keepWorldPose = true);
    const std::vector<Transform*>& Children() const { return children; }
    int ChildCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const;
    Transform* Find(std::string_view childName) const;
    Transform& Root();
    bool IsChildOf(const Transform& other) const;

    // Changes whenever a transform joins or leaves this one's tree (or this one moves to another
    // tree), so that what is derived from the tree's shape (the UI's layout order) can tell it
    // still holds; changes elsewhere in the scene leave it as it is.
    std::uint64_t TreeVersion() const;

  private:
    friend class World;
    struct WorldPose {
        glm::mat4 matrix;
        Quaternion rotation;
    };

    const WorldPose& Pose() const;
    void Moved() {
        if (worldCurrent) MarkStale();
    }
    void MarkStale();
    // The links the world makes directly: a copied child put under its copied parent, and an
    // object taken out of the tree as it is destroyed.
    void LinkCopyUnder(Transform& copiedParent);
    void DetachFromParent();
    // Gives the tree `member` is in a version no tree had before.
    static void TreeChanged(Transform& member);

    Vector3 localPosition{0};
    Quaternion localRotation = math::Identity();
    Vector3 localScale{1};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    mutable WorldPose worldPose{glm::mat4(1), math::Identity()};
    mutable bool worldCurrent = false;
    std::uint64_t treeVersion = 0;  // the tree's, kept on its root
    static inline std::uint64_t lastTreeVersion = 0;
};

}  // namespace engine
