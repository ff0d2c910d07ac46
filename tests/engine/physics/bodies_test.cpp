/*
 * Checks rigid bodies by building small scenes with the shared fixture, advancing them a counted
 * number of fixed steps and comparing transforms, velocities and attached bodies with values
 * worked out by hand. Forces and settings go in through the body, poses go in and come back
 * through the transform, and segment casts confirm where the colliders really are. The numbers
 * assume gravity of 9.81 along -y and a step of 1/60 second, so 30 steps make half a second. Cases
 * where gravity would blur the result set it to zero first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/trace.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "physics_scene.hpp"

using engine::BoxCollider;
using engine::CollisionDetection;
using engine::ForceMode;
using engine::PhysicsHit;
using engine::RigidBody;
using engine::SceneObject;
using engine::SphereCollider;
using engine::Vector3;
using physics_test::PhysicsTest;

namespace {

using PhysicsBodyTest = PhysicsTest;

TEST_F(PhysicsBodyTest, DynamicBodyFallsUnderGravityAndLandsOnAStaticFloor) {
    Floor();
    SceneObject& ball = Ball("ball", {0, 3, 0});

    // The ball is still in the air after these steps, so both checks see pure free fall. Its speed
    // is then about 9.81 * 0.5 = 4.9 downwards, which the bound of 4.5 leaves some room under.
    Steps(30);
    // Half a second of free fall from rest: 9.81 / 2 * 0.5^2 = 1.23 down.
    EXPECT_NEAR(ball.GetTransform().Position().y, 3.0f - 1.23f, 0.05f);
    EXPECT_LT(Body(ball).Velocity().y, -4.5f);

    // Long enough to land and settle. The floor's top is at y = 0 and the radius is 0.5, so the
    // centre comes to rest at 0.5.
    Steps(150);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(Body(ball).Velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsBodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicBodies) {
    Floor();
    SceneObject& pusher = Box("pusher", {-3, 0.5f, 0}, Vector3(1));
    RigidBody& kinematic = pusher.AddComponent<RigidBody>();
    kinematic.SetKinematic(true);
    SceneObject& ball = Ball("ball", {0, 0.5f, 0});
    // The ball starts exactly touching the floor. These steps show that it stays put by itself, so
    // a later change of x can be put down to the pusher.
    Steps(10);
    ASSERT_NEAR(ball.GetTransform().Position().x, 0.0f, 0.01f);

    // 2 units a second along +x, moved by the transform only.
    for (int i = 0; i < 120; ++i) {
        // One step's share of the motion before each step: 120 steps of 2/60 cover 4 units, from x
        // = -3 to x = 1. The body is never given a velocity, so the 2 units a second read back
        // below have to come from the change of pose.
        pusher.GetTransform().Translate({2 * StepTime(), 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(kinematic.Velocity().x, 2.0f, 0.01f);
    const float pusherX = pusher.GetTransform().Position().x;
    EXPECT_NEAR(pusherX, 1.0f, 0.01f);
    // Gravity does not move it, and Bullet's pose is the transform's.
    EXPECT_NEAR(pusher.GetTransform().Position().y, 0.5f, 1e-5f);
    PhysicsHit hit;
    // Crosses the box along z at its new x. The ball is on layer 0 as well, but its centre should
    // be about a unit further along x, out of the segment's way.
    ASSERT_TRUE(Physics().CastSegment({pusherX, 0.5f, -5}, {pusherX, 0.5f, 5}, engine::LayerBit(0), &hit));
    EXPECT_EQ(hit.collider.Get(), &Shape(pusher));
    // The ball was pushed ahead of the box's front face, not passed through.
    EXPECT_GT(ball.GetTransform().Position().x, pusherX + 0.5f + 0.5f - 0.05f);
}

TEST_F(PhysicsBodyTest, ImpulseChangesVelocityByImpulseOverMass) {
    Physics().SetGravity(Vector3(0));
    const Vector3 impulse{3, 0, -6};
    for (float mass : {0.5f, 2.0f, 10.0f}) {
        SCOPED_TRACE(mass);
        // The masses also space the balls out, at x = 5, 20 and 100, because balls from earlier
        // rounds stay in the world.
        SceneObject& ball = Ball("ball " + std::to_string(mass), {mass * 10, 0, 0}, 0.5f, mass);
        Body(ball).AddForce(impulse, ForceMode::Impulse);
        // For mass 0.5 this is (6, 0, -12), for mass 10 it is (0.3, 0, -0.6). The first pair of
        // checks runs before any step, so an impulse has to show in the velocity at once.
        const Vector3 expected = impulse / mass;
        EXPECT_NEAR(Body(ball).Velocity().x, expected.x, 1e-4f);
        EXPECT_NEAR(Body(ball).Velocity().z, expected.z, 1e-4f);
        Steps(1);
        EXPECT_NEAR(Body(ball).Velocity().z, expected.z, 1e-4f);
        // The step after the impulse already moves the ball by the full new velocity: -12 / 60 =
        // -0.2 for the lightest one.
        EXPECT_NEAR(ball.GetTransform().Position().z, expected.z * StepTime(), 1e-4f);
    }
}

TEST_F(PhysicsBodyTest, ImpulsesAreTraced) {
    std::vector<nlohmann::json> lines;
    // The sink holds a reference to the local vector, so it is replaced before the first
    // assertion, which could leave the test early and let the vector die under it.
    engine::Trace::SetSink([&lines](const nlohmann::json& line) { lines.push_back(line); });
    SceneObject& ball = Ball("ball", {0, 0, 0});
    // A force without a mode is a continuous one and must leave no line, which is why a single
    // line is expected after two calls.
    Body(ball).AddForce({1, 2, 3});
    Body(ball).AddForce({-1, 10, 0}, ForceMode::Impulse);
    engine::Trace::SetSink({});
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]["event"], "impulse");
    EXPECT_EQ(lines[0]["body"], "ball");
    EXPECT_EQ(lines[0]["v"], nlohmann::json::array({-1, 10, 0}));
}

TEST_F(PhysicsBodyTest, ContinuousForceActsDuringTheNextStepOnly) {
    Physics().SetGravity(Vector3(0));
    SceneObject& ball = Ball("ball", {0, 0, 0}, 0.5f, 2.0f);
    // Two forces given before the same step add up to 20, and the velocity stays exactly zero
    // until that step runs. Mass 2 then gives 20 / 2 / 60 = 0.167 a second.
    Body(ball).AddForce({10, 0, 0});
    Body(ball).AddForce({10, 0, 0});
    EXPECT_EQ(Body(ball).Velocity(), Vector3(0));
    Steps(1);
    const float afterOneStep = 20.0f / 2.0f * StepTime();
    EXPECT_NEAR(Body(ball).Velocity().x, afterOneStep, 1e-4f);
    // Were the force kept beyond its step, the velocity would grow by another 0.167 in each of
    // these five steps.
    Steps(5);
    EXPECT_NEAR(Body(ball).Velocity().x, afterOneStep, 1e-4f);
}

TEST_F(PhysicsBodyTest, KinematicBodiesIgnoreForces) {
    Physics().SetGravity(Vector3(0));
    SceneObject& ball = Ball("ball", {0, 0, 0});
    // Made kinematic before the forces are given, so both modes are tried on a body that has to
    // ignore them. The exact comparison allows no drift at all.
    Body(ball).SetKinematic(true);
    Body(ball).AddForce({0, 5, 0}, ForceMode::Impulse);
    Body(ball).AddForce({0, 500, 0});
    Steps(3);
    EXPECT_EQ(ball.GetTransform().Position(), Vector3(0));
}

TEST_F(PhysicsBodyTest, GravityFlagKeepsABodyFloatingUntilTurnedOn) {
    SceneObject& ball = Ball("ball", {0, 5, 0});
    Body(ball).SetUseGravity(false);
    Steps(20);
    // Compared exactly: without gravity nothing should touch the height, not even by rounding.
    // With gravity on, 20 steps drop the ball by a little over 0.54, enough to get below 4.5.
    EXPECT_EQ(ball.GetTransform().Position().y, 5.0f);
    Body(ball).SetUseGravity(true);
    Steps(20);
    EXPECT_LT(ball.GetTransform().Position().y, 4.5f);
}

// The parent is turned and raised; the child's world pose follows the simulation and its local pose
// is recomputed under the parent, which stays put.
TEST_F(PhysicsBodyTest, DynamicBodyWritesItsPoseBackUnderItsParent) {
    SceneObject& parent = World().CreateObject("parent");
    parent.GetTransform().SetPosition({0, 10, 0});
    // A quarter turn about y carries the child's local +z onto world +x, so local (0, 0, 2)
    // becomes world (2, 10, 0). A pose written back without undoing the parent's rotation would
    // show up in the local z checked below.
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    SceneObject& child = World().CreateObject("child", &parent.GetTransform());
    child.GetTransform().SetLocalPosition({0, 0, 2});
    child.AddComponent<RigidBody>();
    child.AddComponent<SphereCollider>();
    const Vector3 start = child.GetTransform().Position();
    ASSERT_NEAR(start.x, 2.0f, 1e-5f);

    Steps(30);
    const Vector3 world = child.GetTransform().Position();
    EXPECT_NEAR(world.x, start.x, 1e-4f);
    EXPECT_NEAR(world.y, start.y - 1.23f, 0.05f);
    EXPECT_EQ(parent.GetTransform().Position(), Vector3(0, 10, 0));
    const Vector3 local = child.GetTransform().LocalPosition();
    EXPECT_NEAR(local.z, 2.0f, 1e-4f);
    // The parent's turn is about y, so it leaves heights alone and the local height is just the
    // world height less the parent's 10.
    EXPECT_NEAR(local.y, world.y - 10.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, MovingADynamicBodysTransformTeleportsIt) {
    SceneObject& ball = Ball("ball", {0, 5, 0});
    Steps(10);
    ASSERT_LT(Body(ball).Velocity().y, -1.0f);
    ball.GetTransform().SetPosition({4, 20, 0});
    // Leaves a single step of fall from rest, 9.81 / 3600 = 0.003, inside the tolerance of 0.01.
    // The speed of about 1.6 gained before would add 0.027 and fail the check.
    Body(ball).SetVelocity(Vector3(0));
    Steps(1);
    EXPECT_NEAR(ball.GetTransform().Position().x, 4.0f, 1e-5f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 20.0f, 0.01f);
}

TEST_F(PhysicsBodyTest, ALongStallRunsAtMostTheBoundedNumberOfSteps) {
    SceneObject& ball = Ball("ball", {0, 100, 0});
    Steps(1);
    const std::uint64_t before = Physics().StepCount();
    // Ten seconds in one frame would be 600 steps if the clock did not cap them. The count is
    // compared with the clock's own limit, so changing that limit does not break this line.
    World().Frame(10.0f);
    EXPECT_EQ(Physics().StepCount() - before, static_cast<std::uint64_t>(World().Clock().maxStepsPerFrame));
    // Six steps of fall in all, not ten seconds.
    EXPECT_GT(ball.GetTransform().Position().y, 99.0f);
}

TEST_F(PhysicsBodyTest, CollidersBelongToTheNearestActiveBodyUpTheHierarchy) {
    SceneObject& root = World().CreateObject("root");
    SceneObject& arm = World().CreateObject("arm", &root.GetTransform());
    SceneObject& hand = World().CreateObject("hand", &arm.GetTransform());
    BoxCollider& armShape = arm.AddComponent<BoxCollider>();
    BoxCollider& handShape = hand.AddComponent<BoxCollider>();
    EXPECT_EQ(armShape.AttachedBody(), nullptr);

    // A body added later takes the colliders below it; a nearer body keeps its own.
    RigidBody& rootBody = root.AddComponent<RigidBody>();
    EXPECT_EQ(armShape.AttachedBody(), &rootBody);
    EXPECT_EQ(handShape.AttachedBody(), &rootBody);
    RigidBody& handBody = hand.AddComponent<RigidBody>();
    EXPECT_EQ(handShape.AttachedBody(), &handBody);
    EXPECT_EQ(armShape.AttachedBody(), &rootBody);

    // Disabling a body hands its colliders to the next active one above, and to none once that is
    // off too. Enabling the hand's body again takes its collider back although the root's is still
    // disabled.
    handBody.SetEnabled(false);
    EXPECT_EQ(handShape.AttachedBody(), &rootBody);
    rootBody.SetEnabled(false);
    EXPECT_EQ(handShape.AttachedBody(), nullptr);
    EXPECT_EQ(armShape.AttachedBody(), nullptr);
    handBody.SetEnabled(true);
    EXPECT_EQ(handShape.AttachedBody(), &handBody);
    // The root's body is still disabled here, so destroying the nearer one leaves no body to fall
    // back on.
    World().DestroyNow(handBody);
    EXPECT_EQ(handShape.AttachedBody(), nullptr);
}

TEST_F(PhysicsBodyTest, BodyAddedBetweenTakesOnlyWhatNoNearerActiveBodyHolds) {
    // The tree is root > arm, with two branches below the arm: wrist > palm and hand > finger. The
    // wrist's body is disabled, so the palm starts out with the root's.
    SceneObject& root = World().CreateObject("root");
    SceneObject& arm = World().CreateObject("arm", &root.GetTransform());
    SceneObject& wrist = World().CreateObject("wrist", &arm.GetTransform());
    SceneObject& palm = World().CreateObject("palm", &wrist.GetTransform());
    SceneObject& hand = World().CreateObject("hand", &arm.GetTransform());
    SceneObject& finger = World().CreateObject("finger", &hand.GetTransform());
    RigidBody& rootBody = root.AddComponent<RigidBody>();
    wrist.AddComponent<RigidBody>().SetEnabled(false);
    RigidBody& handBody = hand.AddComponent<RigidBody>();
    BoxCollider& armShape = arm.AddComponent<BoxCollider>();
    BoxCollider& palmShape = palm.AddComponent<BoxCollider>();
    BoxCollider& fingerShape = finger.AddComponent<BoxCollider>();
    ASSERT_EQ(palmShape.AttachedBody(), &rootBody);

    // Added in the middle of an existing chain: it has to take the arm's and palm's colliders from
    // the root's body, but leave the finger with the nearer hand.
    RigidBody& armBody = arm.AddComponent<RigidBody>();
    EXPECT_EQ(armShape.AttachedBody(), &armBody);
    EXPECT_EQ(palmShape.AttachedBody(), &armBody) << "a disabled body in between holds nothing";
    EXPECT_EQ(fingerShape.AttachedBody(), &handBody);
}

// Two boxes under one body, at x = -2 and x = 1: the compound rests level on both, and the transform
// stays where it was although the body's centre of mass is at x = -0.5.
TEST_F(PhysicsBodyTest, SeveralCollidersMakeOneCompoundBody) {
    Floor();
    SceneObject& bar = World().CreateObject("bar");
    bar.GetTransform().SetPosition({0, 2, 0});
    RigidBody& body = bar.AddComponent<RigidBody>();
    // The second argument is the box's offset from its object, so this part sits at x = -2 without
    // a child object, while the other part gets its place from a child's transform. Both ways have
    // to end up in the same compound.
    bar.AddComponent<BoxCollider>(Vector3(1), Vector3(-2, 0, 0));
    SceneObject& end = World().CreateObject("end", &bar.GetTransform());
    end.GetTransform().SetLocalPosition({1, 0, 0});
    end.AddComponent<BoxCollider>();

    Steps(180);
    EXPECT_NEAR(bar.GetTransform().Position().y, 0.5f, 0.02f);
    // A mix-up of the centre of mass with the object's origin would show here as a shift of about
    // half a unit.
    EXPECT_NEAR(bar.GetTransform().Position().x, 0.0f, 0.01f);
    EXPECT_LT(engine::math::Angle(bar.GetTransform().Rotation(), engine::math::Identity()), 0.5f);
    EXPECT_NEAR(end.GetTransform().Position().x, 1.0f, 0.01f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 0.05f);
}

TEST_F(PhysicsBodyTest, LayersSwitchedOffInTheMatrixPassThroughEachOther) {
    // Same size and place as the usual floor, but built by hand to put it on layer 3.
    Box("floor", {0, -0.5f, 0}, {20, 1, 20}, 3);
    SceneObject& ghost = Ball("ghost", {0, 1, 0});
    ghost.SetLayer(4);
    SceneObject& ball = Ball("ball", {3, 1, 0});
    ball.SetLayer(5);
    Physics().SetLayersCollide(3, 4, false);
    // Asked with the layers swapped, since the setting has to hold in both orders.
    EXPECT_FALSE(Physics().Matrix().Collide(4, 3));

    Steps(90);
    EXPECT_LT(ghost.GetTransform().Position().y, -1.0f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 0.5f, 0.02f);
}

TEST_F(PhysicsBodyTest, BodyWithoutCollisionDetectionFallsThroughButIsStillFound) {
    Floor();
    SceneObject& ball = Ball("ball", {0, 1, 0});
    Body(ball).SetDetectCollisions(false);
    Steps(60);
    const Vector3 p = ball.GetTransform().Position();
    EXPECT_LT(p.y, -1.0f);
    PhysicsHit hit;
    // The floor reaches from y = -1 to y = 0 and the ball is below -1, so the segment passes under
    // the floor and can meet the ball although all layers are asked for.
    ASSERT_TRUE(Physics().CastSegment(p + Vector3(0, 0, -3), p + Vector3(0, 0, 3), engine::kAllLayers, &hit));
    EXPECT_EQ(hit.collider.Get(), &Shape(ball));
}

TEST_F(PhysicsBodyTest, ContinuousDetectionStopsAFastBodyAtAThinWall) {
    Physics().SetGravity(Vector3(0));
    Box("wall", {0, 0, 5}, {4, 4, 0.1f});
    struct Case {
        CollisionDetection mode;
        bool stopped;
    };
    for (Case c : {Case{CollisionDetection::Discrete, false}, Case{CollisionDetection::Continuous, true}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        SceneObject& shot = Ball("shot", {0, 0, 0}, 0.1f, 0.1f);
        Body(shot).SetCollisionDetection(c.mode);
        // At 200 a second the ball travels 3.33 units a step, so its centre goes from z = 3.33 to
        // 6.67 and no step ends near the thin wall at z = 5. Discrete detection therefore misses
        // it.
        Body(shot).SetVelocity({0, 0, 200});
        Steps(10);
        EXPECT_EQ(shot.GetTransform().Position().z < 5.0f, c.stopped);
        // Clears the way for the next mode, which starts its own ball from the same point.
        World().DestroyNow(shot);
    }
}

// Bullet sweeps a fast swept body for contacts it may make before it refreshes the boxes it finds
// colliders by, so a collider moved into the way just before the step must be found at once.
TEST_F(PhysicsBodyTest, AFastSweptBodyMeetsAColliderMovedIntoItsWayJustBeforeTheStep) {
    Physics().SetGravity(Vector3(0));
    SceneObject& wall = Box("wall", {0, 0, 50}, {4, 4, 0.1f});
    SceneObject& shot = Ball("shot", {0, 0, 0}, 0.1f, 0.1f);
    Body(shot).SetCollisionDetection(CollisionDetection::Continuous);
    Body(shot).SetVelocity({0, 0, 200});
    Steps(1);
    const float z = shot.GetTransform().Position().z;
    // An unchanged speed shows that the first step met nothing, so a slowdown after the next one
    // is due to the moved wall.
    ASSERT_NEAR(Body(shot).Velocity().z, 200, 1e-3f);

    // Half a step's travel ahead.
    wall.GetTransform().SetPosition({0, 0, z + 100 * StepTime()});
    Steps(1);
    EXPECT_LT(shot.GetTransform().Position().z, z + 100 * StepTime());
    EXPECT_LT(Body(shot).Velocity().z, 150) << "held back by the wall within the same step";
}

TEST_F(PhysicsBodyTest, CapsuleLiesAlongItsDirection) {
    Floor();
    SceneObject& log = World().CreateObject("log");
    log.GetTransform().SetPosition({0, 1, 0});
    log.AddComponent<RigidBody>();
    log.AddComponent<engine::CapsuleCollider>(0.25f, 3.0f, engine::CapsuleCollider::Axis::X);
    Steps(120);
    EXPECT_NEAR(log.GetTransform().Position().y, 0.25f, 0.02f);
    PhysicsHit hit;
    // The height of 3 includes the round caps, so the ends lie at x = -1.5 and x = 1.5: a segment
    // at 1.4 hits and one at 1.6 misses. Lying on its side, the capsule rests with its axis one
    // radius above the floor.
    EXPECT_TRUE(Physics().CastSegment({1.4f, 0.25f, -1}, {1.4f, 0.25f, 1}, engine::kAllLayers, &hit));
    EXPECT_FALSE(Physics().CastSegment({1.6f, 0.25f, -1}, {1.6f, 0.25f, 1}, engine::kAllLayers));
}

}  // namespace
