#include "weapons/flame.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "beam_fixture.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "vocab/game_constants.hpp"

namespace beam_test {
namespace {

class FlameTest : public BeamFixture {
  protected:
    const std::string& BodyLook() {
        return Boss().bossMesh->GetComponent<engine::SkinnedMeshRenderer>()->GetMaterial()->name;
    }
};

// Between ticks the test takes the burnt look and the smoke away again and switches the sensor's
// sight on for every other tick, so each tick shows what it does itself.
TEST_F(FlameTest, HeldTicksAtOnceThenEveryFireRateEachBurningSmokingAndDamagingPushingOnlyOnAHit) {
    Arm(WeaponType::Fire, 7, 0.25f);
    Flame& flame = Held<Flame>();
    const engine::LayerMask sight = flame.sensor->hitMask;
    ASSERT_NE(sight, 0u);

    struct Tick {
        std::string look;
        bool smoke;
    };
    std::vector<Tick> ticks;
    size_t seen = 0;
    auto afterEachTick = [&] {
        if (hits.size() == seen) return;
        seen = hits.size();
        ticks.push_back({BodyLook(), Boss().bossSmoke->ActiveSelf()});
        Boss().SetMaterialNormal();
        Boss().bossSmoke->SetActive(false);
        flame.sensor->hitMask = seen % 2 == 0 ? sight : 0;
    };
    Press();
    afterEachTick();
    HoldFor(0.9, afterEachTick);

    ExpectDue(HitTimes(), {0, 0.25, 0.5, 0.75}, "ticks");
    for (const Hit& h : hits) EXPECT_EQ(h.damage, 7) << "at " << h.t;
    for (size_t i = 0; i < ticks.size(); ++i) {
        EXPECT_EQ(ticks[i].look, "bossChay") << "tick " << i;
        EXPECT_TRUE(ticks[i].smoke) << "tick " << i;
    }
    // The sensor saw the boss on the first and third ticks only.
    ASSERT_EQ(hits.size(), 4u);
    EXPECT_EQ(Pushes(), (std::vector<double>{hits[0].t, hits[2].t}));
    EXPECT_TRUE(flame.hotFireGunFx->ActiveSelf());
    EXPECT_TRUE(flame.fireGunFx->ActiveSelf());
}

TEST_F(FlameTest, OnePressScreamsOnceKeepsOnlyTheBurntLookAndLiftingEndsFlamesSmokeAndSound) {
    // A tenth of the health a tick: a rifle would have moved the body through the damage stages.
    Arm(WeaponType::Fire, 100, 0.1f);
    Flame& flame = Held<Flame>();
    EXPECT_FALSE(flame.hotFireGunFx->ActiveSelf()) << "off until it fires";
    EXPECT_FALSE(flame.fireGunFx->ActiveSelf());

    Press();
    EXPECT_TRUE(flame.hotFireGunFx->ActiveSelf()) << "on with the first finger update";
    EXPECT_TRUE(flame.fireGunFx->ActiveSelf());
    ASSERT_TRUE(HoldUntilHits(6, 1.0));
    EXPECT_EQ(Boss().Hp, 400);
    ExpectDue(Sounds("Flame"), {0}, "the flame sound, once");
    ExpectDue(Sounds("BossLa"), {0}, "one scream for the press, no cry per tick");
    const SoundController& sound = *SoundController::Instance();
    EXPECT_TRUE(sound.soundSource->IsPlaying());
    std::vector<std::string> looks;
    for (const auto& e : EventsOn("material", "bossMesh")) looks.push_back(e["material"]);
    EXPECT_EQ(looks, std::vector<std::string>{"bossChay"}) << "no damage stage";

    Lift();
    EXPECT_FALSE(flame.hotFireGunFx->ActiveSelf());
    EXPECT_FALSE(flame.fireGunFx->ActiveSelf());
    EXPECT_FALSE(Boss().bossSmoke->ActiveSelf());
    EXPECT_FALSE(sound.soundSource->IsPlaying()) << "the flame sound ends with the finger";
    EXPECT_EQ(Since("sound", [](const nlohmann::json& l) { return l["op"] == "stop"; }).size(), 1u);
    EXPECT_EQ(flame.weaponState, WeaponState::Normal);
    const int hp = Boss().Hp;
    Seconds(0.5f);
    EXPECT_EQ(Boss().Hp, hp) << "no tick after the finger up";

    // The next press screams again, once.
    Press();
    HoldFor(0.35);
    Lift();
    EXPECT_EQ(Sounds("BossLa").size(), 1u);
    EXPECT_EQ(Sounds("Flame").size(), 1u);
}

}  // namespace
}  // namespace beam_test
