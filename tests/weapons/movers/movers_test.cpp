/*
 * Checks the velocity that Mover and MoveSin give a rigid body, and the ray casts of
 * RaycastShooterTest. The mover tests wire up a ball by hand, let one step pass as the starting
 * point, then compare each later step with a constant speed along the course plus a sine across
 * it. The sine's clock starts at Mover's first frame but at SetInfo for MoveSin, so tests note
 * firstFrameTime at that moment. PathAt repeats the setup in separate worlds to show that the
 * frame rate does not change the path.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/input/touch_input.hpp"
#include "engine/physics/physics_scene.hpp"
#include "engine/physics/sphere_collider.hpp"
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
    // Without gravity the y velocity holds nothing but what the mover put there, so it can be
    // compared too.
    MoverTest() { Physics().SetGravity(Vector3(0)); }

    void ExpectVelocity(const RigidBody& body, Vector3 expected) {
        const Vector3 v = body.Velocity();
        EXPECT_NEAR(v.x, expected.x, 1e-4f);
        EXPECT_NEAR(v.y, expected.y, 1e-4f);
        EXPECT_NEAR(v.z, expected.z, 1e-4f);
    }
    // The mover's own step ran at this frame's game time, its first frame one step earlier.
    float Weave(float amplitude, float frequency) {
        // With amplitude 2 and frequency 4, one step of 1/60 s after the start gives 2 *
        // sin(4/60), about 0.133.
        const float elapsed = static_cast<float>(Now()) - firstFrameTime;
        return amplitude * std::sin(elapsed * frequency);
    }
    // A test must set this before it calls Weave; left at 0, the sine would be timed from the
    // start of the world.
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

        // This step lets the mover start, and its time becomes the zero of the sine.
        Steps(1);
        firstFrameTime = static_cast<float>(Now());
        for (int i = 0; i < 20; ++i) {
            Steps(1);
            ExpectVelocity(Body(ball), c.direction * 3.0f + c.sideways * Weave(2, 4));
        }
        // Both cases launch from the origin, so a ball left over from the first would collide with
        // the second.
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

    // The first step only starts the mover. The other 60 last one second, and at speed 4 they
    // carry the ball 4 units, twice the distance to the target at z = 2.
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
    // Both sideways axes are the direction crossed with +y: (1, 0, 0) gives (0, 0, 1), and (0, 0,
    // 1) gives (-1, 0, 0).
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
        // The step before this call shows that the weave is timed from SetInfo and not from the
        // component's first frame. No step may come between it and the reading of Now() below.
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
    // The body starts out moving, so a final velocity of zero proves that the mover stopped it; a
    // ball at rest would prove nothing.
    Body(ball).SetVelocity({5, 0, 0});
    auto& mover = ball.AddComponent<MoveSin>();
    mover.rb = &Body(ball);
    mover.speed = 3;
    mover.amplitude = 2;
    mover.frequency = 4;
    Steps(10);
    ExpectVelocity(Body(ball), Vector3(0));
}

// Where a mover's ball is every 1/30 s for a second, run at `fps` frames a second in a world of its
// own. In every run the mover's first frame (or SetInfo) falls at 0.5 s.
template <class M>
std::vector<Vector3> PathAt(float fps) {
    engine::World world;
    engine::PhysicsWorld::Of(world).SetGravity(Vector3(0));
    const float dt = 1.0f / fps;
    // fps has to be a multiple of 30 for samples to fall at the same times in every run: 30 gives
    // one frame per sample, 120 gives four.
    const int framesPerSample = static_cast<int>(fps / 30);
    // Idle frames bring the clock to one frame short of 0.5 s: 14 at 30 fps, 59 at 120. The frame
    // after the setup then ends at 0.5 s in both runs, so their sines share one starting time.
    for (int i = 0; i < static_cast<int>(fps / 2) - 1; ++i) world.Frame(dt);

    SceneObject& goal = world.CreateObject("goal");
    goal.GetTransform().SetPosition({10, 0, 0});
    SceneObject& ball = world.CreateObject("ball");
    auto& body = ball.AddComponent<RigidBody>(1.0f);
    ball.AddComponent<engine::SphereCollider>(0.5f);
    auto& mover = ball.AddComponent<M>();
    mover.rb = &body;
    mover.speed = 3;
    mover.amplitude = 2;
    mover.frequency = 4;
    // The two types take their target at different moments: Mover needs it before its first frame,
    // MoveSin gets it after that frame. Each `if constexpr` drops the line meant for the other
    // type.
    if constexpr (std::is_same_v<M, Mover>) mover.target = &goal.GetTransform();
    world.Frame(dt);
    if constexpr (std::is_same_v<M, MoveSin>) mover.SetInfo(goal.GetTransform());

    std::vector<Vector3> path;
    for (int sample = 0; sample < 30; ++sample) {
        for (int i = 0; i < framesPerSample; ++i) world.Frame(dt);
        path.push_back(ball.GetTransform().Position());
    }
    return path;
}

// Each fixed step weaves by its own time, so a slow frame with two steps moves the ball as two
// fast frames do.
TEST_F(MoverTest, MoversTakeTheSamePathAtThirtyAndAtOneHundredTwentyFramesASecond) {
    const std::vector<std::pair<const char*, std::vector<Vector3> (*)(float)>> movers = {
        {"Mover", &PathAt<Mover>}, {"MoveSin", &PathAt<MoveSin>}};
    for (const auto& [name, path] : movers) {
        SCOPED_TRACE(name);
        const std::vector<Vector3> slow = path(30);
        const std::vector<Vector3> fast = path(120);
        ASSERT_EQ(slow.size(), fast.size());
        // Two paths without any weave would also agree, so this rules that out. A sideways speed
        // of 2 * sin(4t) adds up to (1 - cos 4) / 2 over one second, about 0.83.
        EXPECT_GT(std::abs(slow.back().z), 0.1f);  // it did weave
        for (size_t i = 0; i < slow.size(); ++i) {
            EXPECT_NEAR(slow[i].x, fast[i].x, 1e-4f) << i;
            EXPECT_NEAR(slow[i].y, fast[i].y, 1e-4f) << i;
            EXPECT_NEAR(slow[i].z, fast[i].z, 1e-4f) << i;
        }
    }
}

TEST_F(MoverTest, ShooterCastsAgainstItsLayers) {
    Box("target", {0, 0, 500}, Vector3(1), 6);
    auto& shooter = World().CreateObject("shooter").AddComponent<RaycastShooterTest>();
    EXPECT_EQ(shooter.unpin, 10.0f);
    EXPECT_EQ(shooter.force, 10.0f);
    // The box lies straight ahead, yet the default layers do not include layer 6, so the ray
    // passes it by. Once the layer is set the same ray hits, and the opposite one still misses.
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

    // Asking the camera for the pixel keeps the test independent of the screen size.
    const engine::Vector3 onTarget = camera.WorldToScreenPoint({0, 0, 20});
    input.Inject(engine::TouchPhase::Down, 0, {onTarget.x, onTarget.y});
    RunFrames(1);
    EXPECT_EQ(shooter.Shots(), 1);
    EXPECT_TRUE(shooter.LastShotHit());
    // Finger 0 has to lift before its next Down can count as a new press. Of the two presses that
    // follow just one may shoot: the total goes from 1 to 2, and the miss shows that it was the
    // one in the corner.
    input.Inject(engine::TouchPhase::Up, 0, {onTarget.x, onTarget.y});
    input.Inject(engine::TouchPhase::Down, 0, {1, 1});                    // the corner of the screen misses
    input.Inject(engine::TouchPhase::Down, 1, {onTarget.x, onTarget.y});  // not the primary press
    RunFrames(1);
    EXPECT_EQ(shooter.Shots(), 2);
    EXPECT_FALSE(shooter.LastShotHit());
}

}  // namespace
