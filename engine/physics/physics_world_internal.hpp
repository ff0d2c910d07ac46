#pragma once

// What the physics world's own sources share: the poses it hands Bullet, what it writes on the
// Bullet objects it makes, and the records of its contact report. The benchmarks' raw-Bullet peers
// compose their poses with it too, so that they mirror the world exactly.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/physics/bullet_helpers.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

namespace bullet {

struct Pose {
    Vector3 position{0};
    Quaternion rotation = math::Identity();
};

inline Pose WorldPose(const Transform& t) {
    return {t.Position(), t.Rotation()};
}

// `local` (given in `frame`) in the frame's parent space.
inline Pose Compose(const Pose& frame, const Pose& local) {
    return {frame.position + frame.rotation * local.position, frame.rotation * local.rotation};
}

// `pose` seen from `frame`.
inline Pose Relative(const Pose& frame, const Pose& pose) {
    const Quaternion inverse = glm::inverse(frame.rotation);
    return {inverse * (pose.position - frame.position), inverse * pose.rotation};
}

inline btTransform ToBullet(const Pose& pose) {
    return ToBullet(pose.position, pose.rotation);
}

// The frame a collider's shape is centred on.
inline Pose ColliderPose(const Collider& collider) {
    const Transform& t = collider.GetTransform();
    return {t.TransformPoint(collider.Center()), t.Rotation()};
}

// x along the twist axis, y along the swing axis made normal to it.
inline Quaternion JointBasis(Vector3 axis, Vector3 swingAxis) {
    Vector3 x = math::Normalize(axis);
    if (x == Vector3(0)) x = math::Right;
    Vector3 y = math::Normalize(swingAxis - x * glm::dot(x, swingAxis));
    if (y == Vector3(0)) y = math::Normalize(glm::cross(std::abs(x.y) < 0.9f ? math::Up : math::Right, x));
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
}

// Bullet damps by (1 - d) per second; a decay rate r per second is d = 1 - e^-r.
inline float Damping(float rate) {
    return 1.0f - std::exp(-std::max(rate, 0.0f));
}

// What a Bullet object stands for, in its user index; its user pointer is the component.
enum ObjectKind : int { kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3 };

// A Bullet object made of one collider carries that collider's serial in its spare user indices, so
// that the contact report reads neither shape nor collider for a pair that goes on touching; a
// compound or empty body carries 0.
inline void SetColliderSerial(btCollisionObject& object, const Collider* lone) {
    const std::uint64_t serial = lone ? lone->GetHandle().serial : 0;
    object.setUserIndex2(static_cast<int>(static_cast<std::uint32_t>(serial)));
    object.setUserIndex3(static_cast<int>(static_cast<std::uint32_t>(serial >> 32)));
}

inline std::uint64_t ColliderSerial(const btCollisionObject& object) {
    return static_cast<std::uint32_t>(object.getUserIndex2()) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(object.getUserIndex3())) << 32;
}

}  // namespace bullet

// A manifold's points that belong to one pair of colliders: all of them unless a compound is in it.
struct PhysicsWorld::ContactRecord {
    PairKey key;  // the colliders' serials, lower first
    const btPersistentManifold* manifold;
    int point;     // the one point, or -1 for all
    bool flipped;  // key.first is the collider of the manifold's body 1
};

struct PhysicsWorld::EnteredPair {
    Collider* a;
    Collider* b;
    size_t begin;  // its points in enteredPoints, as seen from a
    size_t end;
};

}  // namespace engine
