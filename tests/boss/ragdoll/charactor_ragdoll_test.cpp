/*
 * Tests the component that remembers the skeleton's pose and puts it back, first alone and then
 * with the switch that throws the body. LocalPoses takes the pose before anything moves, Disturb
 * or a real hit spoils it, and ExpectPose compares the bones after Reset or re-enabling. Both
 * helpers walk Bones() in the same order, which is how saved and current poses are paired. The
 * last test runs the whole cycle of standing, being thrown, settling on a floor and standing up
 * again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "boss_body.hpp"

using boss_test::BossBodyTest;
using engine::Quaternion;
using engine::Vector3;

namespace {

// A bone's pose relative to its parent, so it stays comparable wherever the root stands.
struct Pose {
    Vector3 position;
    Quaternion rotation;
};

class CharactorRagdollTest : public BossBodyTest {
  protected:
    std::vector<Pose> LocalPoses() const {
        std::vector<Pose> out;
        for (engine::SceneObject* bone : Bones())
            out.push_back({bone->GetTransform().LocalPosition(), bone->GetTransform().LocalRotation()});
        return out;
    }
    void ExpectPose(const std::vector<Pose>& pose) const {
        const auto bones = Bones();
        for (size_t i = 0; i < bones.size(); ++i) {
            SCOPED_TRACE(bones[i]->Name());
            const engine::Transform& t = bones[i]->GetTransform();
            EXPECT_LT(glm::distance(t.LocalPosition(), pose[i].position), 1e-5f);
            // The sign of a quaternion does not matter for the rotation, so only the size of the
            // dot product is compared.
            EXPECT_GT(std::abs(glm::dot(t.LocalRotation(), pose[i].rotation)), 1 - 1e-6f);
        }
    }
    // Moves and turns every bone and sets it moving and spinning, as a thrown ragdoll would be.
    void Disturb() {
        for (engine::SceneObject* bone : Bones()) {
            engine::Transform& t = bone->GetTransform();
            t.SetLocalPosition(t.LocalPosition() + Vector3(0.3f, -0.2f, 0.1f));
            // Multiplied on the left, so the turn is about the parent's axes and comes on top of
            // the rotation the bone already has.
            t.SetLocalRotation(engine::math::Euler({20, 40, -10}) * t.LocalRotation());
            Body(bone).SetVelocity({1, 2, 3});
            Body(bone).SetAngularVelocity({0.5f, -1, 2});
        }
    }
};

TEST_F(CharactorRagdollTest, TheRigIsTheSkeletonsActiveBodiesWithThePelvisFirst) {
    engine::SceneObject& hidden = Bone("hidden", head->GetTransform(), {0, 0.3f, 0}, 1, nullptr);
    hidden.SetActive(false);
    // The fixture's own ragdoll was added before the hidden bone existed and could not have met
    // it. A second one collects the bodies now and has to leave the inactive bone out.
    auto& late = skeleton->AddComponent<CharactorRagdoll>();
    std::vector<engine::RigidBody*> rig;
    for (const auto& body : late.rig) rig.push_back(body.Get());
    EXPECT_EQ(rig, (std::vector<engine::RigidBody*>{&Body(pelvis), &Body(spine), &Body(head)}));
    EXPECT_EQ(&late.GetPelvisTrans(), &pelvis->GetTransform());
    EXPECT_EQ(late.posrig.size(), 3u);
    EXPECT_EQ(late.rotrig.size(), 3u);
}

TEST_F(CharactorRagdollTest, ResetRestoresTheCapturedPoseAndStopsOnlyTheLinearMotion) {
    const std::vector<Pose> captured = LocalPoses();
    // The first frame lets the switch put the boss into its animated state before the hit.
    RunFrames(1);
    toggle->AddForce(10.0f);
    Steps(30);
    Disturb();
    const Vector3 spin = Body(spine).AngularVelocity();
    // Makes sure the spin is far from zero, or the equality at the end would also hold for a Reset
    // that cleared it.
    ASSERT_GT(glm::length(spin), 0.5f);

    ragdoll->Reset();
    ExpectPose(captured);
    for (engine::SceneObject* bone : Bones()) {
        SCOPED_TRACE(bone->Name());
        EXPECT_EQ(Body(bone).Velocity(), Vector3(0));
        EXPECT_NE(Body(bone).AngularVelocity(), Vector3(0));
    }
    // Exact equality: Reset does not touch the angular velocity, whereas the linear one becomes
    // exactly zero.
    EXPECT_EQ(Body(spine).AngularVelocity(), spin);
}

TEST_F(CharactorRagdollTest, EnablingItAgainRestoresThePoseAtOnce) {
    const std::vector<Pose> captured = LocalPoses();
    RunFrames(1);
    ragdoll->SetEnabled(false);
    Disturb();
    // No frame runs between this call and the comparison, so the pose has to be restored during
    // the enabling itself.
    ragdoll->SetEnabled(true);
    ExpectPose(captured);
}

// The whole body: it stands animated, a hit throws it away from the left wall and it falls apart on
// the floor with its joints holding; the next level's reset stands it up again.
TEST_F(CharactorRagdollTest, AHitThrowsTheRealRagdollAndResetStandsItUp) {
    engine::SceneObject& floor = World().CreateObject("floor");
    // The box is 1 high and centred at -0.5, so its top lies at y = 0, the level of the boss's
    // feet.
    floor.GetTransform().SetPosition({0, -0.5f, 0});
    floor.AddComponent<engine::BoxCollider>(Vector3(40, 1, 40));
    const std::vector<Pose> captured = LocalPoses();
    const Vector3 standing = pelvis->GetTransform().Position();

    Steps(60);
    // After 60 steps without a floor contact holding it up, the pelvis has not dropped: kinematic
    // bones ignore gravity.
    EXPECT_LT(glm::distance(pelvis->GetTransform().Position(), standing), 1e-5f);
    EXPECT_EQ(follower->Position(), Vector3(standing.x, standing.y, 0));

    toggle->AddForce(10.0f);  // the follower is at x 0 below y 3: the left wall's push
    EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"Left"});
    // A few steps only, to catch the body still on its way up and to the right.
    Steps(10);
    EXPECT_GT(pelvis->GetTransform().Position().x, standing.x + 0.05f);
    EXPECT_GT(pelvis->GetTransform().Position().y, standing.y);

    // Long enough for the body to come to rest; the speed limit below would fail on a ragdoll that
    // keeps jittering.
    Steps(600);
    for (engine::SceneObject* bone : Bones()) {
        SCOPED_TRACE(bone->Name());
        EXPECT_LT(glm::length(Body(bone).Velocity()), 0.1f);
        // Compared with the standing pelvis at 1.2, even for the head, which stood at 2.2: the
        // whole body has to be down.
        EXPECT_LT(bone->GetTransform().Position().y, standing.y);
        if (auto* joint = bone->GetComponent<engine::CharacterJoint>()) {
            EXPECT_TRUE(joint->IsJoined());
        }
    }
    EXPECT_GT(pelvis->GetTransform().Position().x, standing.x + 0.5f);

    // The pose is restored first and the switch to animated follows, so the bones become kinematic
    // in the standing pose and not where they lay.
    ragdoll->Reset();
    toggle->RagdollActive(false, {0, 0});
    ExpectPose(captured);
    // Another 60 steps show that the pose also holds while the animator runs and is not only right
    // at the moment of the reset.
    Steps(60);
    ExpectPose(captured);
    EXPECT_LT(glm::distance(pelvis->GetTransform().Position(), standing), 1e-5f);
    ExpectAnimated(true);
}

}  // namespace
