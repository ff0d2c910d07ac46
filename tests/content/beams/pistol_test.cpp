/*
 * Fires a pistol at the boss through simulated finger presses and compares the logged events with
 * the times of the hits. Each test arms the pistol in SetUp, presses, holds for a time or until a
 * number of hits, and lifts. Flash, crack, tracer, spark and push are matched to the damage by
 * timestamp, so an effect that comes a frame late fails. The later tests take away the sensor's
 * sight or the sound and check what remains of a shot.
 */
#include "weapons/pistol.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beam_fixture.hpp"
#include "engine/render/line_renderer.hpp"

namespace beam_test {
namespace {

using engine::Vector3;

// Turns the three-number "pos" array of a logged spawn into a vector that can be measured against
// the scene.
Vector3 Pos(const nlohmann::json& spawn) {
    return {spawn["pos"][0], spawn["pos"][1], spawn["pos"][2]};
}

class PistolTest : public BeamFixture {
  protected:
    // The base fixture has to be set up before it can arm anyone, and the pistol can be fetched
    // only once it is held.
    void SetUp() override {
        BeamFixture::SetUp();
        Arm(WeaponType::Pistol, 11, 0.3f);
        pistol = &Held<Pistol>();
    }

    // Borrowed from the scene, which owns the weapon, and set again for each test.
    Pistol* pistol = nullptr;
};

TEST_F(PistolTest, HeldItFiresSingleShotsAfterTheLeadInEachFlashingCrackingKickingAndDamaging) {
    ASSERT_NE(pistol->shotClip, nullptr) << "the scene gives it the synthesised clip";
    Press();
    HoldFor(1.0);
    Lift();

    // A lead-in of 0.2 seconds, then one shot every 0.3: 0.2, 0.5 and 0.8. The next would fall at
    // 1.1, after the finger is up.
    ExpectDue(HitTimes(), {0.2, 0.5, 0.8}, "shots");
    for (const Hit& h : hits) EXPECT_EQ(h.damage, 11) << "at " << h.t;
    const std::vector<double> shots = HitTimes();
    EXPECT_EQ(Spawns("NongSung"), shots) << "a muzzle flash a shot";
    EXPECT_EQ(Sounds("Pistol"), shots) << "a crack a shot";
    // The press itself, then every shot.
    const auto kicks = Since(
        "trigger", [](const nlohmann::json& l) { return l["obj"] == "Pistol" && l["trigger"] == "ShotAk"; });
    // The press kicks at 0 without a shot, so three shots make four kicks.
    std::vector<double> expected{0};
    expected.insert(expected.end(), shots.begin(), shots.end());
    EXPECT_EQ(kicks, expected);
    // A single-shot weapon leaves no sound running for the finger up to stop.
    EXPECT_TRUE(Since("sound", [](const nlohmann::json& l) { return l["op"] == "stop"; }).empty());

    // The wait is more than three times the fire rate, long enough for a stray shot to show.
    const int hp = Boss().Hp;
    Seconds(1);
    EXPECT_EQ(Boss().Hp, hp) << "no shot after the finger up";
}

TEST_F(PistolTest, AShotThatHitsDrawsATracerFromTheMuzzleShowsTheHitTowardsTheViewerAndPushes) {
    Press();
    // Stops at the first hit, while the sensor still holds this shot's result and the tracer is
    // still alive.
    ASSERT_TRUE(HoldUntilHits(1, 1.0));
    ASSERT_TRUE(pistol->sensor->Hit());
    const Vector3 hit = pistol->sensor->info.point;

    ASSERT_EQ(pistol->m_ActiveTrails.size(), 1u);
    const Ak::ActiveTrail& trail = pistol->m_ActiveTrails[0];
    EXPECT_EQ(Spawns("PrefabRayTrail"), HitTimes());
    EXPECT_LT(glm::distance(trail.renderer->GetPosition(0), pistol->posFire->Position()), 1e-4f);
    EXPECT_LT(glm::distance(trail.renderer->GetPosition(1), hit), 1e-4f);
    // The whole lifetime is left: the trail has not been counted down yet in the frame that made
    // it.
    EXPECT_FLOAT_EQ(trail.remainingTime, Ak::kTrailLifetime);

    const auto sparks = EventsOn("spawn", "Hit");
    ASSERT_EQ(sparks.size(), 1u);
    // The spark stands 2.5 units nearer along z than the point hit: a hit at z 10 shows at 7.5.
    EXPECT_LT(glm::distance(Pos(sparks[0]), hit + Vector3(0, 0, -2.5f)), 1e-4f);
    EXPECT_EQ(Pushes(), HitTimes());

    // Gone a frame or two later, as the rifle's are.
    Frames(3);
    EXPECT_TRUE(pistol->m_ActiveTrails.empty());
    Lift();
}

TEST_F(PistolTest, AShotThatMissesStillFlashesCracksAndDamagesButDrawsShowsAndPushesNothing) {
    // An empty mask matches no layer, so the ray finds nothing. The wait for two hits below still
    // ends, because damage does not depend on the ray.
    pistol->sensor->hitMask = 0;
    Press();
    ASSERT_TRUE(HoldUntilHits(2, 1.0));
    Lift();
    EXPECT_EQ(Spawns("NongSung"), HitTimes());
    EXPECT_EQ(Sounds("Pistol"), HitTimes());
    EXPECT_TRUE(Spawns("PrefabRayTrail").empty());
    EXPECT_TRUE(Spawns("Hit").empty());
    EXPECT_TRUE(Pushes().empty());
}

// The clip is played by the request that takes a clip, which looks only at the source: the sound
// switch is asked as the typed requests ask it.
TEST_F(PistolTest, TheSoundSwitchSilencesTheShotEvenWhileTheSourceStaysEnabled) {
    SoundController& sound = *SoundController::Instance();
    sound.IsSoundOn(false);
    // Rules out the other reason for silence: with the source still enabled, only the switch can
    // have muted the shot.
    ASSERT_TRUE(sound.soundSource->Enabled());
    Press();
    // Waits for real shots, since a pistol that never fired would be silent too.
    ASSERT_TRUE(HoldUntilHits(2, 1.0));
    Lift();
    EXPECT_TRUE(Sounds("Pistol").empty());
}

}  // namespace
}  // namespace beam_test
