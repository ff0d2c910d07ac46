#include <gtest/gtest.h>

#include "physics_scene.hpp"

using engine::BoxCollider;
using engine::Collider;
using engine::RigidBody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vector3;
using physics_test::ContactRecorder;
using physics_test::PhysicsTest;

namespace {

using PhysicsContactTest = PhysicsTest;

TEST_F(PhysicsContactTest, ThrownSphereReportsOnContactOnceNotEveryStepItRests) {
    SceneObject& floor = Floor();
    auto& floorSeen = floor.AddComponent<ContactRecorder>();
    SceneObject& ball = Ball("ball", {0, 2, 0});
    auto& ballSeen = ball.AddComponent<ContactRecorder>();
    Body(ball).SetVelocity({1, -3, 0});

    Steps(240);
    ASSERT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    ASSERT_EQ(ballSeen.contacts.size(), 1u);
    ASSERT_EQ(floorSeen.contacts.size(), 1u);
    EXPECT_TRUE(ballSeen.triggers.empty());

    const ContactRecorder::Seen& mine = ballSeen.contacts.front();
    EXPECT_EQ(mine.other, &Shape(floor));
    EXPECT_EQ(mine.otherBody, nullptr);
    // It was falling faster than it was thrown when it met the floor.
    EXPECT_LT(mine.relativeVelocity.y, -3.0f);
    ASSERT_FALSE(mine.points.empty());
    EXPECT_GT(mine.points.front().normal.y, 0.99f);
    EXPECT_NEAR(mine.points.front().point.y, 0.0f, 0.05f);

    const ContactRecorder::Seen& theirs = floorSeen.contacts.front();
    EXPECT_EQ(theirs.other, &Shape(ball));
    EXPECT_EQ(theirs.otherBody, &Body(ball));
    EXPECT_EQ(theirs.relativeVelocity, -mine.relativeVelocity);
    EXPECT_LT(theirs.points.front().normal.y, -0.99f);
}

// The ball's collider sits on a child of the body's object: both objects hear of the contact.
TEST_F(PhysicsContactTest, ContactsReachTheCollidersObjectAndItsBodysObject) {
    Floor();
    SceneObject& root = World().CreateObject("root");
    root.GetTransform().SetPosition({0, 1, 0});
    root.AddComponent<RigidBody>();
    auto& rootSeen = root.AddComponent<ContactRecorder>();
    SceneObject& shell = World().CreateObject("shell", &root.GetTransform());
    shell.AddComponent<SphereCollider>();
    auto& shellSeen = shell.AddComponent<ContactRecorder>();

    Steps(90);
    EXPECT_EQ(rootSeen.contacts.size(), 1u);
    EXPECT_EQ(shellSeen.contacts.size(), 1u);
}

// Two boxes under one body land on the floor side by side: each part hears of its own touch, with
// its own points, and the body's object hears of both.
TEST_F(PhysicsContactTest, EachPartOfACompoundBodyTouchesWithItsOwnPoints) {
    SceneObject& floor = Floor();
    SceneObject& raft = World().CreateObject("raft");
    raft.GetTransform().SetPosition({0, 1, 0});
    raft.AddComponent<RigidBody>();
    auto& raftSeen = raft.AddComponent<ContactRecorder>();
    const float partX[] = {-2, 1};
    std::vector<ContactRecorder*> partsSeen;
    for (const float x : partX) {
        SceneObject& part = World().CreateObject("part", &raft.GetTransform());
        part.GetTransform().SetPosition({x, 1, 0});
        part.AddComponent<BoxCollider>();
        partsSeen.push_back(&part.AddComponent<ContactRecorder>());
    }

    Steps(90);
    EXPECT_EQ(raftSeen.contacts.size(), 2u);
    for (size_t i = 0; i < partsSeen.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(partsSeen[i]->contacts.size(), 1u);
        const ContactRecorder::Seen& seen = partsSeen[i]->contacts.front();
        EXPECT_EQ(seen.other, &Shape(floor));
        ASSERT_FALSE(seen.points.empty());
        for (const engine::ContactPoint& p : seen.points) {
            EXPECT_NEAR(p.point.x, partX[i], 0.51f) << "under its own box";
            EXPECT_GT(p.normal.y, 0.99f) << "pointing from the floor towards the part";
        }
    }
}

TEST_F(PhysicsContactTest, TriggerIsEnteredOnceAndPushesNothing) {
    SceneObject& floor = Floor();
    // From just above the floor up to y = 3.1.
    SceneObject& zone = Box("zone", {0, 1.6f, 0}, Vector3(3));
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& zoneSeen = zone.AddComponent<ContactRecorder>();
    SceneObject& ball = Ball("ball", {0, 5, 0});
    auto& ballSeen = ball.AddComponent<ContactRecorder>();
    // A trigger reports static colliders too: this one lies in the floor.
    SceneObject& pit = Box("pit", {5, 0, 0}, Vector3(1));
    pit.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& pitSeen = pit.AddComponent<ContactRecorder>();

    Steps(240);
    // It fell through the trigger and rests inside it, on the floor.
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    ASSERT_EQ(zoneSeen.triggers.size(), 1u);
    EXPECT_EQ(zoneSeen.triggers.front(), &Shape(ball));
    ASSERT_EQ(ballSeen.triggers.size(), 1u);
    EXPECT_EQ(ballSeen.triggers.front(), &Shape(zone));
    EXPECT_TRUE(zoneSeen.contacts.empty());
    EXPECT_EQ(ballSeen.contacts.size(), 1u);  // the floor
    ASSERT_EQ(pitSeen.triggers.size(), 1u);
    EXPECT_EQ(pitSeen.triggers.front(), &Shape(floor));
}

TEST_F(PhysicsContactTest, DisabledColliderStopsTouchingAndTouchesAnewWhenEnabled) {
    Floor();
    SceneObject& ball = Ball("ball", {0, 0.5f, 0});
    auto& seen = ball.AddComponent<ContactRecorder>();
    Steps(30);
    ASSERT_EQ(seen.contacts.size(), 1u);

    // Off and on again between two steps still counts as having stopped.
    Shape(ball).SetEnabled(false);
    Shape(ball).SetEnabled(true);
    Steps(30);
    EXPECT_EQ(seen.contacts.size(), 2u);

    Shape(ball).SetEnabled(false);
    Steps(10);
    Shape(ball).SetEnabled(true);
    Steps(10);
    EXPECT_EQ(seen.contacts.size(), 3u);
}

// New settings rebuild the Bullet body; what it touched it still touches.
TEST_F(PhysicsContactTest, ChangingABodysSettingsKeepsItsContacts) {
    Floor();
    SceneObject& ball = Ball("ball", {0, 0.5f, 0});
    auto& seen = ball.AddComponent<ContactRecorder>();
    Steps(10);
    ASSERT_EQ(seen.contacts.size(), 1u);
    Body(ball).SetMass(4);
    Steps(5);
    Body(ball).SetDrag(1);
    Body(ball).SetCollisionDetection(engine::CollisionDetection::Continuous);
    Steps(5);
    EXPECT_EQ(seen.contacts.size(), 1u);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsContactTest, StaticAndKinematicPairsNeverTouch) {
    SceneObject& floor = Floor();
    auto& floorSeen = floor.AddComponent<ContactRecorder>();
    Box("overlapping static", {0, 0, 0}, Vector3(1));
    SceneObject& kinematic = Box("kinematic", {3, 0, 0}, Vector3(1));
    kinematic.AddComponent<RigidBody>().SetKinematic(true);
    Steps(10);
    EXPECT_TRUE(floorSeen.contacts.empty());

    Body(kinematic).SetKinematic(false);
    Steps(10);
    EXPECT_EQ(floorSeen.contacts.size(), 1u);
}

// Destroys whatever its object touches.
class DestroyOnContact : public engine::Component {
  public:
    void OnContact(const engine::Contact& contact) override {
        engine::World::Current().DestroyNow(contact.OtherObject());
    }
};

// Counts into storage that outlives its object.
class ContactCounter : public engine::Component {
  public:
    explicit ContactCounter(int* count) : count(count) {}
    void OnContact(const engine::Contact&) override { ++*count; }
    int* count;
};

// Pairs are told in the order their colliders were made: the floor first, so the balls it destroys
// are never told.
TEST_F(PhysicsContactTest, ANotificationMayDestroyTheOtherSide) {
    SceneObject& floor = Floor();
    floor.AddComponent<DestroyOnContact>();
    auto& floorSeen = floor.AddComponent<ContactRecorder>();
    int ballContacts = 0;
    Ball("first", {-2, 0.5f, 0}).AddComponent<ContactCounter>(&ballContacts);
    Ball("second", {2, 0.5f, 0}).AddComponent<ContactCounter>(&ballContacts);
    const int before = World().ObjectCount();

    Steps(1);
    EXPECT_EQ(World().ObjectCount(), before - 2);
    EXPECT_EQ(floorSeen.contacts.size(), 2u);
    EXPECT_EQ(ballContacts, 0);
    EXPECT_FALSE(Physics().CastSegment({-2, 5, 0}, {-2, 0.1f, 0}, engine::kAllLayers));
    Steps(5);
    EXPECT_EQ(floorSeen.contacts.size(), 2u);
}

}  // namespace
