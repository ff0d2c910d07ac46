/*
 * Drops a seven-bone ragdoll into a physics scene and checks that it falls, comes to rest and
 * keeps its joints closed. SetUp builds the skeleton from the pelvis outwards into the shared
 * bones list, parent before child, and notes where each joint sits on its parent while the pose is
 * still at rest. The tests then push, hold or copy the skeleton, run a number of steps, and
 * compare the two sides of the joints in world space. The pelvis is first in the list and has a
 * null joint, which the joint checks skip.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_joint.hpp"
#include "physics_scene.hpp"

using engine::CapsuleCollider;
using engine::CharacterJoint;
using engine::RigidBody;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;
using physics_test::PhysicsTest;

namespace {

// Pelvis, spine, head and two legs of two bones: each bone's origin is the joint with its parent.
class RagdollTest : public PhysicsTest {
  protected:
    struct Bone {
        SceneObject* object;
        CharacterJoint* joint;
        Vector3 anchorOnParent;  // the joint's anchor in the parent bone's frame, at rest
    };

    void SetUp() override {
        Floor();
        SceneObject& pelvis = World().CreateObject("pelvis");
        pelvis.GetTransform().SetPosition({0, 1.2f, 0});
        pelvis.AddComponent<RigidBody>(3.0f);
        pelvis.AddComponent<CapsuleCollider>(0.15f, 0.5f, CapsuleCollider::Axis::X);
        bones.push_back({&pelvis, nullptr, {}});
        SceneObject& spine = AddBone("spine", pelvis, {0, 0.1f, 0}, 0.15f, 0.6f, 0.3f);
        AddBone("head", spine, {0, 0.65f, 0}, 0.12f, 0.3f, 0.15f);
        for (float side : {-1.0f, 1.0f}) {
            SceneObject& thigh = AddBone("thigh", pelvis, {0.2f * side, -0.1f, 0}, 0.1f, 0.5f, -0.25f);
            AddBone("shin", thigh, {0, -0.55f, 0}, 0.08f, 0.5f, -0.25f);
        }
    }

    // Hangs a new bone on an existing one. The point `at` is the joint's place in the parent's
    // frame, and centreY shifts the capsule so that the bone's origin stays at the joint end: a
    // thigh 0.5 long with centre -0.25 hangs below its origin, the spine 0.6 long with centre 0.3
    // stands above it. The parent must already have its RigidBody, because the joint is connected
    // to it here.
    SceneObject& AddBone(const std::string& name, SceneObject& parent, Vector3 at, float radius, float length,
                         float centreY) {
        SceneObject& bone = World().CreateObject(name, &parent.GetTransform());
        bone.GetTransform().SetLocalPosition(at);
        bone.AddComponent<RigidBody>(1.0f);
        bone.AddComponent<CapsuleCollider>(radius, length, CapsuleCollider::Axis::Y, Vector3(0, centreY, 0));
        auto& joint = bone.AddComponent<CharacterJoint>(parent.GetComponent<RigidBody>());
        joint.SetAxis(engine::math::Up);
        joint.SetSwingAxis(engine::math::Right);
        joint.SetLimits(40, 25, 15);
        // Computed from world positions before a step has run, so it is a fixed reference for
        // measuring how far the joint drifts later.
        bones.push_back(
            {&bone, &joint, parent.GetTransform().InverseTransformPoint(bone.GetTransform().Position())});
        return bone;
    }

    std::vector<Bone> bones;
};

TEST_F(RagdollTest, FallsSettlesAndStaysJoined) {
    SceneObject& pelvis = *bones.front().object;
    // Taken alone, the pelvis of mass 3 gains a speed of 0.5 along x and about 0.67 along z, so
    // the upright, symmetric pose gets a sideways start.
    pelvis.GetComponent<RigidBody>()->AddForce({1.5f, 0, 2.0f}, engine::ForceMode::Impulse);
    Steps(1);
    for (const Bone& bone : bones) {
        if (!bone.joint) continue;
        EXPECT_TRUE(bone.joint->IsJoined()) << bone.object->Name();
    }

    Steps(600);
    // Lying on the floor, not standing and not sunk into it.
    EXPECT_LT(pelvis.GetTransform().Position().y, 0.5f);
    for (const Bone& bone : bones) {
        SCOPED_TRACE(bone.object->Name());
        const RigidBody& body = *bone.object->GetComponent<RigidBody>();
        EXPECT_LT(glm::length(body.Velocity()), 0.05f);
        EXPECT_LT(glm::length(body.AngularVelocity()), 0.1f);
        const Transform& t = bone.object->GetTransform();
        // The capsule's centre is tested because the bone's origin lies at the joint end. The
        // bound is below the thinnest radius, 0.08, which leaves a little room for contact
        // penetration.
        EXPECT_GT(t.TransformPoint(bone.object->GetComponent<CapsuleCollider>()->Center()).y, 0.05f);
        if (!bone.joint) continue;
        // The joint's anchor, seen from the bone and from its parent, is still one point.
        const Vector3 own = t.TransformPoint(bone.joint->Anchor());
        const Vector3 onParent = t.Parent()->TransformPoint(bone.anchorOnParent);
        EXPECT_LT(glm::distance(own, onParent), 0.02f);
    }
}

// Kinematic bones follow their transforms and hold the pose; switched to dynamic they fall as one.
TEST_F(RagdollTest, KinematicBonesHoldUntilSwitchedToDynamic) {
    // Done before the first step, so gravity has not yet moved a bone and the pelvis position can
    // be compared exactly.
    for (const Bone& bone : bones) bone.object->GetComponent<RigidBody>()->SetKinematic(true);
    Steps(60);
    SceneObject& pelvis = *bones.front().object;
    EXPECT_EQ(pelvis.GetTransform().Position(), Vector3(0, 1.2f, 0));

    for (const Bone& bone : bones) bone.object->GetComponent<RigidBody>()->SetKinematic(false);
    Steps(600);
    // Without a push a looser bound will do: the pelvis must only have dropped clearly from 1.2.
    EXPECT_LT(pelvis.GetTransform().Position().y, 1.0f);
    for (const Bone& bone : bones) {
        if (!bone.joint) continue;
        SCOPED_TRACE(bone.object->Name());
        EXPECT_TRUE(bone.joint->IsJoined());
        const Transform& t = bone.object->GetTransform();
        EXPECT_LT(glm::distance(t.TransformPoint(bone.joint->Anchor()),
                                t.Parent()->TransformPoint(bone.anchorOnParent)),
                  0.02f);
    }
}

// A copy has bodies and joints of its own, joined among the copied bones; the original is untouched.
TEST_F(RagdollTest, AnInstantiatedRagdollIsJoinedWithinItself) {
    // Holding the original still lets its position be compared exactly at the end, while the
    // copy's bodies are made dynamic and fall beside it.
    for (const Bone& bone : bones) bone.object->GetComponent<RigidBody>()->SetKinematic(true);
    SceneObject& original = *bones.front().object;
    SceneObject& copy = World().Instantiate(original, Vector3(3, 1.2f, 0), engine::math::Identity());
    for (auto* body : copy.GetComponentsInChildren<RigidBody>()) body->SetKinematic(false);
    const auto joints = copy.GetComponentsInChildren<CharacterJoint>();
    ASSERT_EQ(joints.size(), bones.size() - 1);
    // The parent's body is looked up through the copy's own hierarchy, so a joint still connected
    // to the original's body would fail here.
    for (const CharacterJoint* joint : joints)
        EXPECT_EQ(joint->ConnectedBody(), joint->GetTransform().Parent()->Owner().GetComponent<RigidBody>());

    Steps(300);
    EXPECT_EQ(original.GetTransform().Position(), Vector3(0, 1.2f, 0));
    EXPECT_LT(copy.GetTransform().Position().y, 0.8f);
    for (const CharacterJoint* joint : joints) EXPECT_TRUE(joint->IsJoined());
}

}  // namespace
