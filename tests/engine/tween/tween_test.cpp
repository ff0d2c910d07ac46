/*
 * Starts tweens on objects and components, runs frames of 0.02 s and checks the values reached,
 * the completion calls and how many tweens are left. Each tween is tied to the target it was made
 * on: Kill finds it by that target, and destroying the target ends it.
 */
#include "engine/tween/tween.hpp"

#include <gtest/gtest.h>

#include "engine/time/time.hpp"
#include "support/engine_fixture.hpp"

using engine::Tweens;
using engine::Vector3;

namespace {

using TweenTest = testing_support::EngineFixture;

// A bare float to tween. Tweens::Float reaches it through getter and setter lambdas that hold the
// component by reference, so it must outlive them.
class Volume : public engine::Component {
  public:
    float volume = 1.0f;
};

TEST_F(TweenTest, MoveAndRotateReachTheirEndValuesThenComplete) {
    engine::SceneObject& obj = World().CreateObject("boss");
    obj.GetTransform().SetPosition({0, 0, 0});
    int completions = 0;
    Tweens::Move(obj.GetTransform(), {4, 0, 2}, 1.0f).OnComplete([&] { ++completions; });
    Tweens::Rotate(obj.GetTransform(), {10, -180, 0}, 1.0f);
    RunFrames(25);  // half way
    const Vector3 mid = obj.GetTransform().Position();
    // Wide bounds, since no ease is set here and the exact half-way value depends on it.
    EXPECT_GT(mid.x, 0.5f);
    EXPECT_LT(mid.x, 4.0f);
    EXPECT_EQ(completions, 0);
    RunFrames(25);
    EXPECT_TRUE(engine::math::Approximately(obj.GetTransform().Position(), {4, 0, 2}));
    // Compared by the angle between the rotations, because different Euler angles can describe the
    // same one.
    EXPECT_LT(engine::math::Angle(obj.GetTransform().Rotation(), engine::math::Euler({10, -180, 0})), 0.01f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    engine::SceneObject& obj = World().CreateObject("music");
    auto& source = obj.AddComponent<Volume>();
    auto get = [&] { return source.volume; };
    auto set = [&](float v) { source.volume = v; };
    int completions = 0;
    Tweens::Float(source, get, set, 0.0f, 1.0f).OnComplete([&] { ++completions; });
    RunFrames(10);
    const float partial = source.volume;
    EXPECT_LT(partial, 1.0f);
    EXPECT_EQ(Tweens::Kill(source), 1);
    // Runs well past the tween's 1 s, so a tween that was still alive would move the value or
    // complete.
    RunFrames(50);
    EXPECT_EQ(source.volume, partial);
    EXPECT_EQ(completions, 0);

    Tweens::Float(source, get, set, 0.25f, 1.0f).OnComplete([&] { ++completions; });
    // Completing on a kill jumps to the end value and calls OnComplete at once, with no frame run.
    EXPECT_EQ(Tweens::Kill(source, true), 1);
    EXPECT_FLOAT_EQ(source.volume, 0.25f);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::Kill(obj), 0) << "tweens belong to the object they were made on";
}

TEST_F(TweenTest, GameTimeTweensHoldInAPauseAndUnderTheTimeScaleWhileRealTimeOnesGoOn) {
    auto& source = World().CreateObject("panel").AddComponent<Volume>();
    auto& other = World().CreateObject("music").AddComponent<Volume>();
    // Linear, so the value can be worked out: 0.2 s of 0.5 s takes 1 down to 0.6.
    Tweens::Float(source, [&] { return source.volume; }, [&](float v) { source.volume = v; }, 0.0f, 0.5f)
        .SetEase(engine::Ease::Linear)
        .SetRealTime();
    Tweens::Float(other, [&] { return other.volume; }, [&](float v) { other.volume = v; }, 0.0f, 0.5f)
        .SetEase(engine::Ease::Linear);
    World().SetApplicationPaused(true);
    RunFrames(5);  // 0.1 s
    World().SetApplicationPaused(false);
    engine::Time::SetTimeScale(0.5f);
    RunFrames(5);
    EXPECT_NEAR(source.volume, 0.6f, 1e-4f) << "0.2 real seconds of 0.5";
    EXPECT_NEAR(other.volume, 0.9f, 1e-4f) << "0.05 s of game time of 0.5";
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweenWithoutCompleting) {
    engine::SceneObject& obj = World().CreateObject("gone");
    int completions = 0;
    Tweens::Move(obj.GetTransform(), {1, 1, 1}, 0.1f).OnComplete([&] { ++completions; });
    World().DestroyNow(obj);
    RunFrames(10);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
