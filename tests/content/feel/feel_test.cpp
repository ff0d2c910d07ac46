// The player's feel options on the whole game: the slow-motion finishing blow and the camera's shake
// on heavy hits, each on and off.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boss/slow_motion.hpp"
#include "content/launchers/launcher_arena.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/time/random.hpp"
#include "support/param_names.hpp"
#include "vocab/game_options.hpp"
#include "weapons/camera_shake.hpp"

namespace {

using engine::Vector3;

// Where the main camera stands while the frame is drawn.
class DrawnCamera : public engine::WorldSystem {
  public:
    // Places the system among those of the renderer, so that its Draw sees the camera as the
    // picture does and not as it stands between frames.
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Renderer;
    void Draw(engine::World& world) override { drawn.push_back(Camera(world).LocalPosition()); }
    static engine::Transform& Camera(engine::World& world) {
        return engine::Camera::Main(world)->GetTransform();
    }
    // Gains one entry for each draw after the system is added, so an index here is a frame number
    // counted from that moment.
    std::vector<Vector3> drawn;
};

class FeelTest : public launcher_test::LauncherArena {
  protected:
    // Read between frames, this gives the camera's resting pose. The same transform read in Draw
    // gives the pose of the picture, and the shake tests compare the two.
    engine::Transform& Camera() { return DrawnCamera::Camera(World()); }
    // The rate the last frame ran at.
    float RanAt() const { return world->Clock().deltaTime / world->Clock().realDeltaTime; }
};

// The rifle hits for a quarter of the first level's health: the fourth shot kills.
class SlowMotionTest : public FeelTest, public testing::WithParamInterface<bool> {
  protected:
    void SetUp() override {
        FeelTest::SetUp();
        // Set before the test body calls StartAndLoad. With 250 a hit, the kill comes within the
        // 200 frames the tests allow.
        tune = [](GameAssets& a) { a.gameData->weaponDatas.at(0)->damage = 250; };
    }
};

// Holds the finger down until the boss is dead, noting each frame's rate, then runs on until the
// game over panel shows while counting slowed frames. Game time and real time since the kill are
// then compared separately.
TEST_P(SlowMotionTest, TheKillingBlowSlowsTheGameForARealSecondAndThePanelKeepsItsGameTimeDelay) {
    const bool option = GetParam();
    StartAndLoad();
    GameOptions::SetSlowMotionFinish(option);
    Touch(engine::TouchPhase::Down, 0.5f, 0.55f);
    std::vector<float> scales;  // of each frame run, up to the kill's
    ASSERT_TRUE(RunUntil(
        [&] {
            scales.push_back(RanAt());
            return Boss().Hp == 0;
        },
        200, kFrame));
    Touch(engine::TouchPhase::Up, 0.5f, 0.55f);
    for (const float s : scales) EXPECT_EQ(s, 1.0f) << "nothing slows before the kill";
    const double deathGame = Now(), deathReal = World().Clock().realTime;

    int slowFrames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The rate is that of the last frame run, so until real time moves past the kill it
            // would still describe the killing frame, which is already checked above.
            if (World().Clock().realTime > deathReal) {
                const float scale = RanAt();
                // The rate is a quotient of two floats, hence the small tolerance around kScale.
                // With the option off only exactly 1 is accepted.
                EXPECT_TRUE(scale == 1.0f || (option && std::abs(scale - SlowMotion::kScale) < 1e-5f))
                    << scale;
                slowFrames += scale < 1.0f;
            }
            return Ui().gameOverPanel->IsVisible();
        },
        600, kFrame));
    EXPECT_NEAR(Now() - deathGame, 3.5, 2 * kFrame) << "3.5 s of game time, slowed or not";
    if (option) {
        // Frames are counted in real time, since each lasts kFrame of it however slowly the game
        // runs. For a slowed second at a scale of 0.3, game time advances 0.3 s, so the panel
        // comes 0.7 s later in real time: 3.5 + 0.7 = 4.2 s.
        EXPECT_NEAR(slowFrames * kFrame, SlowMotion::kRealSeconds, 1.5 * kFrame);
        // The slowed second paid 0.3 s of the delay.
        EXPECT_NEAR(World().Clock().realTime - deathReal,
                    3.5 + SlowMotion::kRealSeconds * (1 - SlowMotion::kScale), 2 * kFrame);
    } else {
        EXPECT_EQ(slowFrames, 0);
        EXPECT_NEAR(World().Clock().realTime - deathReal, 3.5, 2 * kFrame);
    }
    EXPECT_EQ(World().Clock().timeScale, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, SlowMotionTest, testing::Bool(), testing_support::BoolNames("On", "Off"));

// Inherits the raised damage. Its test is a plain TEST_F, for which no parameter is set, so it
// must not call GetParam.
class SlowMotionPauseTest : public SlowMotionTest {};

TEST_F(SlowMotionPauseTest, APauseInTheSlowedSecondTakesNoneOfIt) {
    StartAndLoad();
    GameOptions::SetSlowMotionFinish(true);
    Touch(engine::TouchPhase::Down, 0.5f, 0.55f);
    ASSERT_TRUE(RunUntil([&] { return Boss().Hp == 0; }, 200, kFrame));
    Touch(engine::TouchPhase::Up, 0.5f, 0.55f);
    // Uses up 30 frames of the slowed time before the pause, leaving the rest to be counted
    // afterwards.
    Frames(30);
    World().SetApplicationPaused(true);
    Frames(120);
    World().SetApplicationPaused(false);
    int slowFrames = 0;
    for (int i = 0; i < 90; ++i) {
        // One frame at a time, because RanAt tells only about the last one.
        Frames(1);
        slowFrames += RanAt() < 1.0f;
    }
    // What remains is the full time less the 30 frames run before the pause. Had the 120 paused
    // frames been charged as well, fewer slowed frames or none would be left.
    EXPECT_NEAR(slowFrames * kFrame, SlowMotion::kRealSeconds - 30 * kFrame, 1.5 * kFrame)
        << "the rest of it";
}

struct ShakeCase {
    WeaponType weapon;
    // The effect whose first spawn marks the frame of the impact.
    const char* impactEffect;
    bool option;
};

class CameraShakeTest : public FeelTest, public testing::WithParamInterface<ShakeCase> {};

// The picture shakes from the impact's frame for about 0.3 s, by at most a few centimetres, and
// between frames (where fingers are read and aimed) the camera is always at its authored pose.
TEST_P(CameraShakeTest, AHeavyHitShakesOnlyTheDrawnPictureAndTheCameraComesBackExactly) {
    const ShakeCase c = GetParam();
    StartWith(c.weapon);
    GameOptions::SetCameraShake(c.option);
    // Taken before the first shot, so it is the pose without any shake. Later comparisons with it
    // are exact: the camera has to be put back to the same value, not moved back by an approximate
    // amount.
    const Vector3 authored = Camera().LocalPosition();
    auto& probe = World().AddSystem<DrawnCamera>();
    PressAndStart();
    int hitFrame = -1;
    for (int i = 0; i < 240 && hitFrame < 0; ++i) {
        Frames(1);
        ASSERT_EQ(Camera().LocalPosition(), authored) << "frame " << i;
        // The effect appeared during the frame just run, whose draw is the last one recorded.
        // Until then hitFrame stays at -1, which keeps the loop going and, after 240 frames, tells
        // that nothing was hit.
        if (!Spawns(c.impactEffect).empty()) hitFrame = static_cast<int>(probe.drawn.size()) - 1;
    }
    ASSERT_GE(hitFrame, 0) << "no impact";
    Lift();
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        ASSERT_EQ(Camera().LocalPosition(), authored);
    }
    for (int i = 0; i < hitFrame; ++i) EXPECT_EQ(probe.drawn[i], authored) << "still before the impact";
    float largest = 0;
    // Starts at the impact's own frame and takes in the 30 frames run after the finger is lifted.
    for (size_t i = hitFrame; i < probe.drawn.size(); ++i)
        largest = std::max(largest, glm::length(probe.drawn[i] - authored));
    if (c.option) {
        EXPECT_NE(probe.drawn[hitFrame], authored) << "the impact's own frame shakes";
        // The lower bound rules out a shake too faint to matter, the upper one leaves a margin of
        // a fifth over kMaxOffset.
        EXPECT_GT(largest, 0.2f * CameraShake::kMaxOffset);
        EXPECT_LE(largest, CameraShake::kMaxOffset * 1.2f) << "a few centimetres at most";
    } else {
        EXPECT_EQ(largest, 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(HeavyHits, CameraShakeTest,
                         testing::Values(ShakeCase{WeaponType::Rocket, "RocketExplosion", true},
                                         ShakeCase{WeaponType::Rocket, "RocketExplosion", false},
                                         ShakeCase{WeaponType::WaterMelon, "NemDua", true},
                                         ShakeCase{WeaponType::WaterMelon, "NemDua", false}),
                         [](const testing::TestParamInfo<ShakeCase>& info) {
                             // Each weapon appears twice in the list, so the suffix is needed to
                             // keep the test names unique.
                             return std::string(EnumName(info.param.weapon)) +
                                    (info.param.option ? "On" : "Off");
                         });

TEST_F(FeelTest, AShakeIsOneRoutineThatEndsAfterItsTimeAndLeavesThePictureStill) {
    StartWith(WeaponType::Rocket);
    const Vector3 authored = Camera().LocalPosition();
    auto& probe = World().AddSystem<DrawnCamera>();
    // The game may have routines of its own running, so the shake is measured against this count
    // and not against zero.
    const int routines = World().Routines().RunningCount();
    CameraShake::Kick(1.0f);
    Frames(3);
    EXPECT_EQ(World().Routines().RunningCount(), routines + 1)
        << "one routine puts the camera back all along";
    // A second kick while the first is still shaking. The cast drops any part of a frame, and the
    // two extra frames cover that and the frame that puts the camera back.
    CameraShake::Kick(0.5f);
    Frames(static_cast<int>(CameraShake::kSeconds / kFrame) + 2);
    EXPECT_EQ(World().Routines().RunningCount(), routines) << "and ends with the shake";
    ASSERT_GT(probe.drawn.size(), 3u);
    EXPECT_NE(probe.drawn[0], authored);
    EXPECT_EQ(probe.drawn.back(), authored);
    EXPECT_EQ(Camera().Owner().GetComponent<CameraShake>()->Envelope(), 0.0f);
}

// A run with rockets landing and the finger moving over the screen while the picture shakes: the
// trace, the game's seeded random stream and where the weapon goes under the
// finger are the same with the shake on or off.
TEST_F(FeelTest, TheShakeChangesNeitherTheGameNorTheAim) {
    struct Run {
        std::vector<nlohmann::json> trace;
        std::vector<Vector3> weapon;
        // A single extra or missing draw from the stream during the run would change this value.
        float nextRandom = 0;  // where the seeded stream stands at the end
    };
    auto play = [&](bool shake) {
        // Each run gets a new world and the same seed, so the option is the only difference
        // between them.
        world = std::make_unique<engine::World>();
        engine::Random::Seed(77);
        StartWith(WeaponType::Rocket);
        GameOptions::SetCameraShake(shake);
        Run run;
        PressAndStart();
        for (int i = 0; i < 150; ++i) {
            // Sweeps x from 0.3 to just under 0.7 every 50 frames, while y steps through a cycle
            // of 7. At i = 25, x is 0.5 and y is kFingerY + 0.1 * 4 / 7, about 0.057 above it.
            const float x = 0.3f + 0.4f * static_cast<float>(i % 50) / 50.0f;
            Touch(engine::TouchPhase::Move, x, kFingerY + 0.1f * static_cast<float>(i % 7) / 7.0f);
            Frames(1);
            run.weapon.push_back(Held().GetTransform().Position());
        }
        Lift();
        Frames(30);
        run.trace = trace;
        run.nextRandom = engine::Random::Value();
        return run;
    };
    const Run on = play(true);
    ASSERT_FALSE(Spawns("RocketExplosion").empty()) << "rockets landed";
    // Has to be checked before the second run, which replaces the world. It shows that the
    // comparison is with a run that really shook.
    ASSERT_NE(World().FindByName("Main Camera")->GetComponent<CameraShake>(), nullptr) << "it shook";
    const Run off = play(false);
    EXPECT_EQ(World().FindByName("Main Camera")->GetComponent<CameraShake>(), nullptr);
    EXPECT_EQ(on.weapon, off.weapon);
    EXPECT_EQ(on.nextRandom, off.nextRandom) << "the shake drew from the game's stream";
    // Equal lengths first, so the loop cannot index past the shorter trace. It then stops at the
    // first line that differs, where the runs parted.
    ASSERT_EQ(on.trace.size(), off.trace.size());
    for (size_t i = 0; i < on.trace.size(); ++i) ASSERT_EQ(on.trace[i], off.trace[i]) << "line " << i;
}

}  // namespace
