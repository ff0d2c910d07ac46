/*
 * Checks how the boss's body goes between animated and loose, and how impulses reach its parts.
 * The follower's position picks the ground, that ground's directionType picks the impulse of
 * AddForce(float), and the lists impulses and log record what came of it. The switch takes effect
 * inside the call while the impulse waits for the next frame, so a case runs a frame before it
 * reads the lists. The cases on the toggle begin with one frame, in which it gathers its
 * colliders, bodies and joints.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss_body.hpp"

using boss_test::BossBodyTest;
using engine::Vector3;

namespace {

// Above y = 3 entry 0 wins, even at x = -2 and x = 2. At y = 3 exactly it no longer does, and the
// sign of x decides: 0 still gives entry 2, while 0.001 gives entry 3.
TEST_F(BossBodyTest, GroundIsChosenByTheFollowerPointWithStrictBounds) {
    struct Case {
        Vector3 at;
        size_t ground;
    };
    const Case cases[] = {
        {{0, 3.001f, 0}, 0}, {{-2, 8, 0}, 0},    {{2, 8, 0}, 0},      {{0, 3, 0}, 2},
        {{0.5f, 3, 0}, 3},   {{-0.5f, 1, 0}, 2}, {{0.001f, 1, 0}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
        follower->SetPosition(c.at);
        // Addresses are compared, so the answer has to be the listed object itself.
        EXPECT_EQ(&grounds->GetGround(), grounds->grounds[c.ground].Get());
    }
}

TEST_F(BossBodyTest, DistanceIsFromTheFollowerPointToTheFirstGround) {
    grounds->grounds[0]->GetTransform().SetPosition({3, 9, 0});
    follower->SetPosition({0, 5, 0});
    // The offsets are 3 in x and 4 in y, which makes 5.
    EXPECT_FLOAT_EQ(grounds->GetDistance(), 5.0f);
}

TEST_F(BossBodyTest, TheFirstFrameGathersTheBodyAndHandsItToTheAnimator) {
    RunFrames(1);
    ExpectAnimated(true);
    EXPECT_EQ(toggle->collider.Get(), mainCollider);
    // Both colliders of the root, three bones; bodies of the root and the bones; joints of two bones.
    EXPECT_EQ(toggle->colliders.size(), 5u);
    EXPECT_EQ(toggle->rigidbodys.size(), 4u);
    EXPECT_EQ(toggle->CharacterJoints.size(), 2u);
}

// With force 10 the vertical part is the whole force, downwards for Up and upwards for the other
// three. The sideways part is 1 for Up and Down and 2 for Left and Right.
TEST_F(BossBodyTest, ForceTenPushesEveryBodyByTheGroundsDirection) {
    struct Case {
        DirectionType type;
        Vector3 impulse;
    };
    const Case cases[] = {
        {DirectionType::Up, {-1, -10, 0}},
        {DirectionType::Down, {1, 10, 0}},
        {DirectionType::Left, {2, 10, 0}},
        {DirectionType::Right, {-2, 10, 0}},
    };
    RunFrames(1);
    for (const Case& c : cases) {
        const std::string name(EnumName(c.type));
        SCOPED_TRACE(name);
        // Each ground gets the type, so it does not matter which one the follower's position
        // picks.
        for (auto& g : grounds->grounds) g->directionType = c.type;
        // Both lists grow from push to push. Without clearing them the counts of one impulse per
        // body and one log line would fail from the second direction on.
        impulses.clear();
        log.Clear();
        toggle->AddForce(10.0f);
        RunFrames(1);
        for (const char* body : {"Boss", "pelvis", "spine", "head"}) {
            const auto seen = ImpulsesOn(body);
            ASSERT_EQ(seen.size(), 1u) << body;
            EXPECT_NEAR(glm::distance(seen[0].v, c.impulse), 0, 1e-5f) << body;
        }
        EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{name});
    }
}

TEST_F(BossBodyTest, AnUnknownDirectionPushesNothingAndLogsItsNumber) {
    RunFrames(1);
    // 7 is none of the four directions used above. The body still goes loose, only the impulse is
    // left out.
    for (auto& g : grounds->grounds) g->directionType = static_cast<DirectionType>(7);
    toggle->AddForce(10.0f);
    // An impulse would come in the first of these frames, so the second leaves room for a late
    // one.
    RunFrames(2);
    EXPECT_TRUE(impulses.empty());
    EXPECT_EQ(log.Messages(engine::LogLevel::Info), std::vector<std::string>{"7"});
    ExpectAnimated(false);
}

TEST_F(BossBodyTest, TheSwitchIsImmediateAndTheImpulseComesAFrameLater) {
    Steps(1);
    follower->SetPosition({1, 1, 0});  // grounds[3], Right
    level->SetEnabled(false);
    toggle->AddForce(10.0f);
    ExpectAnimated(false);
    EXPECT_TRUE(impulses.empty());
    EXPECT_EQ(Body(spine).Velocity(), Vector3(0));

    // The counter is read before the step, so the impulses must carry exactly the next frame's
    // number.
    const int frame = static_cast<int>(World().Clock().frameCount);
    Steps(1);
    ASSERT_EQ(impulses.size(), 4u);
    for (const auto& i : impulses) EXPECT_EQ(i.frame, frame + 1) << i.body;
    // The impulse on a 1 kg bone, on top of one step of falling.
    EXPECT_NEAR(Body(spine).Velocity().x, -2.0f, 0.05f);
    EXPECT_GT(Body(spine).Velocity().y, 9.0f);
}

TEST_F(BossBodyTest, PartsNamedBossKeepTheirSettingsButArePushed) {
    Steps(1);
    engine::RigidBody& rootBody = Body(root);
    ASSERT_TRUE(rootBody.DetectCollisions());
    // The order covers the change to loose, back to animated and to loose again, so a setting lost
    // in either direction shows up.
    for (bool active : {true, false, true}) {
        SCOPED_TRACE(active);
        toggle->RagdollActive(active, {0, 0});
        EXPECT_TRUE(rootBody.IsKinematic());
        EXPECT_TRUE(rootBody.DetectCollisions());
        EXPECT_TRUE(bossTrigger->Enabled());
        // The main collider is switched as the main collider, whatever its object's name.
        EXPECT_EQ(mainCollider->Enabled(), !active);
    }
    toggle->AddForce(5.0f);
    Steps(1);
    EXPECT_EQ(ImpulsesOn("Boss").size(), 1u);
}

// Pushes waiting in the same frame are not merged: 10 and 20 arrive as two impulses, not as one of
// 30. With Down the y part equals the force, so the list of y values reads as the list of calls.
TEST_F(BossBodyTest, EveryHitAddsItsOwnImpulseAndTheBodyStaysLoose) {
    RunFrames(1);
    for (auto& g : grounds->grounds) g->directionType = DirectionType::Down;
    toggle->AddForce(10.0f);
    toggle->AddForce(20.0f);
    RunFrames(1);
    toggle->AddForce(30.0f);
    // One frame delivers the 30. The others would show an impulse that is given twice.
    RunFrames(3);
    ExpectAnimated(false);
    std::vector<float> ys;
    for (const auto& i : ImpulsesOn("pelvis")) ys.push_back(i.v.y);
    EXPECT_EQ(ys, (std::vector<float>{10, 20, 30}));
}

// The vector overload also waits a frame, but it leaves the body animated and sets z to 0, so (3,
// 4, 5) arrives as (3, 4, 0).
TEST_F(BossBodyTest, APushWithoutTheSwitchUsesOnlyXAndY) {
    RunFrames(1);
    toggle->AddForce(Vector3(3, 4, 5));
    EXPECT_TRUE(impulses.empty());
    RunFrames(1);
    ExpectAnimated(true);
    ASSERT_EQ(impulses.size(), 4u);
    for (const auto& i : impulses) EXPECT_EQ(i.v, Vector3(3, 4, 0)) << i.body;
    EXPECT_EQ(Body(spine).Velocity(), Vector3(0));  // kinematic bones ignore it
}

TEST_F(BossBodyTest, DeactivatingTheBossDropsAPendingImpulse) {
    RunFrames(1);
    toggle->AddForce(10.0f);
    // The root goes inactive before the frame that would have delivered the impulse.
    root->SetActive(false);
    RunFrames(2);
    EXPECT_TRUE(impulses.empty());
}

TEST_F(BossBodyTest, SetNormalGivesTheBodyBackAndTheAnimatorIdles) {
    RunFrames(1);
    toggle->AddForce(10.0f);
    RunFrames(1);
    // RagdollActive(false) alone leaves the animator in Stand. The second half shows that
    // SetNormal is what leads to Idle.
    toggle->RagdollActive(false, {0, 0});
    RunFrames(1);
    EXPECT_EQ(animator->CurrentState().name, "Stand");

    toggle->AddForce(10.0f);
    toggle->SetNormal();
    // The body is back before a frame has run, while the animator's state is read after one.
    ExpectAnimated(true);
    RunFrames(1);
    EXPECT_EQ(animator->CurrentState().name, "Idle");
}

TEST_F(BossBodyTest, SetActiveAnimatorSwitchesOnlyTheAnimator) {
    RunFrames(1);
    for (bool on : {false, true}) {
        toggle->SetActiveAnimator(on);
        EXPECT_EQ(animator->Enabled(), on);
        // A kinematic pelvis and an enabled main collider belong to the animated body, and both
        // must hold even while the animator is off.
        EXPECT_TRUE(Body(pelvis).IsKinematic());
        EXPECT_TRUE(mainCollider->Enabled());
    }
}

TEST_F(BossBodyTest, DestroyRigidRemovesTheGatheredPartsAtOnce) {
    RunFrames(1);
    // No frame runs between this call and the checks, so a removal put off to the end of the frame
    // would fail.
    toggle->DestroyRigid();
    for (engine::SceneObject* o : {root, pelvis, spine, head}) {
        SCOPED_TRACE(o->Name());
        EXPECT_EQ(o->GetComponent<engine::RigidBody>(), nullptr);
        EXPECT_EQ(o->GetComponent<engine::Collider>(), nullptr);
        EXPECT_EQ(o->GetComponent<engine::CharacterJoint>(), nullptr);
    }
    EXPECT_TRUE(toggle->colliders.empty());
    EXPECT_TRUE(toggle->rigidbodys.empty());
    EXPECT_TRUE(toggle->CharacterJoints.empty());
    // With the lists empty a push finds no body, and it must pass without an impulse.
    toggle->AddForce(Vector3(1, 1, 0));
    RunFrames(1);
    EXPECT_TRUE(impulses.empty());
}

}  // namespace
