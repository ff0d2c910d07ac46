#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/touch_input.hpp"
#include "engine/physics/physics_scene.hpp"
#include "engine/render/camera.hpp"
#include "weapons/move_sin.hpp"
#include "weapons/mover.hpp"
#include "weapons/raycast_shooter_test.hpp"

using engine::RigidBody;
using engine::SceneObject;
using engine::Vector3;

namespace {

// Movers drive floating balls; every frame is one physics step.
class MoverTest : public physics_test::PhysicsTest {
  protected:
    MoverTest() { Physics().SetGravity(Vector3(0)); }

    void ExpectVelocity(const RigidBody& body, Vector3 expected) {
        const Vector3 v = body.Velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-4f);
        EXPECT_NEAR(v.y, expected.y, 1e-4f);
        EXPECT_NEAR(v.z, expected.z, 1e-4f);
    }
    // The mover's own step ran at this frame's game time, its first frame one step earlier.
    float Weave(float amplitude, float frequency) {
        const float elapsed = static_cast<float>(Now()) - firstFrameTime;
        return amplitude * std::sin(elapsed * frequency);
    }
    float firstFrameTime = 0;
};

// Heading along x a Mover weaves along z; heading along z it weaves vertically.
TEST_F(MoverTest, MoverWeavesAlongItsOwnSidewaysAxis) {
    struct Case {
        Vector3 target;
        Vector3 direction;
        Vector3 sideways;
    };
    for (const Case& c : {Case{{10, 0, 0}, {1, 0, 0}, {0, 0, 1}}, Case{{0, 0, 10}, {0, 0, 1}, {0, 1, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.direction.x << c.direction.y << c.direction.z);
        SceneObject& goal = World().CreateObject("goal");
        goal.GetTransform().SetPosition(c.target);
        SceneObject& ball = Ball("ball", {0, 0, 0});
        auto& mover = ball.AddComponent<Mover>();
        mover.rb = &Body(ball);
        mover.target = &goal.GetTransform();
        mover.speed = 3;
        mover.amplitude = 2;
        mover.frequency = 4;

        Steps(1);
        firstFrameTime = static_cast<float>(Now());
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            ExpectVelocity(Body(ball), c.direction * 3.0f + c.sideways * Weave(2, 4));
        }
        World().DestroyNow(ball);
        World().DestroyNow(goal);
    }
}

TEST_F(MoverTest, WithoutAmplitudeAMoverGoesStraightPastItsTarget) {
    SceneObject& goal = World().CreateObject("goal");
    goal.GetTransform().SetPosition({0, 0, 2});
    SceneObject& ball = Ball("ball", {0, 0, 0}, 0.1f);
    auto& mover = ball.AddComponent<Mover>();
    mover.rb = &Body(ball);
    mover.target = &goal.GetTransform();
    mover.speed = 4;
    mover.frequency = 3;

    Steps(61);
    const Vector3 p = ball.GetTransform().Position();
    EXPECT_NEAR(p.z, 4.0f, 0.01f);
    EXPECT_EQ(p.x, 0.0f);
    EXPECT_EQ(p.y, 0.0f);
}

// Heading along x MoveSin weaves along z, like Mover; heading along z it weaves along -x.
TEST_F(MoverTest, MoveSinWeavesHorizontallyTowardsTheBoss) {
    struct Case {
        Vector3 boss;
        Vector3 direction;
        Vector3 sideways;
    };
    for (const Case& c : {Case{{10, 0, 0}, {1, 0, 0}, {0, 0, 1}}, Case{{0, 0, 10}, {0, 0, 1}, {-1, 0, 0}}}) {
        SCOPED_TRACE(testing::Message() << c.direction.x << c.direction.y << c.direction.z);
        SceneObject& boss = World().CreateObject("boss");
        boss.GetTransform().SetPosition(c.boss);
        SceneObject& ball = Ball("ball", {0, 0, 0});
        auto& mover = ball.AddComponent<MoveSin>();
        mover.rb = &Body(ball);
        mover.speed = 3;
        mover.amplitude = 2;
        mover.frequency = 4;

        Steps(1);
        mover.SetInfo(boss.GetTransform());
        firstFrameTime = static_cast<float>(Now());
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            ExpectVelocity(Body(ball), c.direction * 3.0f + c.sideways * Weave(2, 4));
        }
        World().DestroyNow(ball);
        World().DestroyNow(boss);
    }
}

TEST_F(MoverTest, MoveSinWithoutSetInfoHoldsItsBodyStill) {
    SceneObject& ball = Ball("ball", {0, 0, 0});
    Body(ball).SetVelocity({5, 0, 0});
    auto& mover = ball.AddComponent<MoveSin>();
    mover.rb = &Body(ball);
    mover.speed = 3;
    mover.amplitude = 2;
    mover.frequency = 4;
    Steps(10);
    ExpectVelocity(Body(ball), Vector3(0));
}

TEST_F(MoverTest, ShooterCastsAgainstItsLayers) {
    Box("target", {0, 0, 500}, Vector3(1), 6);
    auto& shooter = World().CreateObject("shooter").AddComponent<RaycastShooterTest>();
    EXPECT_EQ(shooter.unpin, 10.0f);
    EXPECT_EQ(shooter.force, 10.0f);
    EXPECT_FALSE(shooter.Shoot({0, 0, 0}, {0, 0, 1}));
    shooter.layers = engine::LayerBit(6);
    EXPECT_TRUE(shooter.Shoot({0, 0, 0}, {0, 0, 1}));
    EXPECT_FALSE(shooter.Shoot({0, 0, 0}, {0, 0, -1}));
}

TEST_F(MoverTest, PrimaryPressShootsThroughTheCameraAtThePointer) {
    Box("target", {0, 0, 20}, Vector3(2), 6);
    engine::SceneObject& eye = World().CreateObject("Main Camera");
    eye.SetTag(engine::Camera::kMainCameraTag);
    const engine::Camera& camera = eye.AddComponent<engine::Camera>();
    auto& shooter = World().CreateObject("shooter").AddComponent<RaycastShooterTest>();
    shooter.layers = engine::LayerBit(6);
    auto& input = World().GetOrAddSystem<engine::TouchInput>();

    const engine::Vector3 onTarget = camera.WorldToScreenPoint({0, 0, 20});
    input.Inject(engine::TouchPhase::Down, 0, {onTarget.x, onTarget.y});
    RunFrames(1);
    EXPECT_EQ(shooter.Shots(), 1);
    EXPECT_TRUE(shooter.LastShotHit());
    input.Inject(engine::TouchPhase::Up, 0, {onTarget.x, onTarget.y});
    input.Inject(engine::TouchPhase::Down, 0, {1, 1});                    // the corner of the screen misses
    input.Inject(engine::TouchPhase::Down, 1, {onTarget.x, onTarget.y});  // not the primary press
    RunFrames(1);
    EXPECT_EQ(shooter.Shots(), 2);
    EXPECT_FALSE(shooter.LastShotHit());
}

}  // namespace
