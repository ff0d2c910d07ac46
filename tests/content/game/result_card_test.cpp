#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

#include "boss/slow_motion.hpp"
#include "content/game/game_fixture.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/event_system.hpp"
#include "game/game_controller.hpp"
#include "vocab/player_profile.hpp"
#include "sound/sound_controller.hpp"
#include "ui/game_over_panel.hpp"
#include "ui/knockout_stamp.hpp"
#include "vocab/game_options.hpp"

namespace game_test {
namespace {

// A level short enough to play through in a test: the rifle for a moment, then the pistol until
// the kill; a par far above it.
class ResultCardTest : public GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        tune = [](GameAssets& a) {
            a.gameData->levelData->BossHp = {300};
            a.gameData->levelData->ParSeconds = {1000};
        };
    }

    // Rifle from 0.5 s to 0.9 s, then the pistol held from 1.2 s; the kill is long over at 9 s.
    void PlayTheLevel() {
        Seconds(0.5f);
        Touch(engine::TouchPhase::Down, 0.3f, 0.25f);
        Seconds(0.4f);
        Touch(engine::TouchPhase::Up, 0.3f, 0.25f);
        Seconds(0.1f);
        ASSERT_TRUE(engine::EventSystem::Of(World()).Click("WeaponItem_Pistol"));
        Seconds(0.2f);
        Touch(engine::TouchPhase::Down, 0.3f, 0.25f);
        for (int i = 0; i < 600 && Boss().Hp > 0; ++i) Frames(1);
        ASSERT_EQ(Boss().Hp, 0);
        Seconds(0.5f);
        Touch(engine::TouchPhase::Up, 0.3f, 0.25f);
    }

    const LevelResult& Result() {
        const auto& result = GameController::Instance()->lastResult;
        EXPECT_TRUE(result.has_value());
        return *result;
    }

    // The kill's game time: the stamp comes with it.
    double KillTime() const {
        const auto shown = EventsOn("show", "KnockoutStamp");
        EXPECT_EQ(shown.size(), 1u);
        return shown.empty() ? 0 : shown.front().value("t", 0.0);
    }
};

// The trace is the witness: each round a muzzle flash, each hit on the living boss its health bar.
TEST_F(ResultCardTest, TheCardsFiguresAreThoseOfTheLevelPlayed) {
    StartAndLoad();
    trace.clear();
    PlayTheLevel();
    const double kill = KillTime();
    const double switched = 1.0;  // between the rifle's lift and the pistol's press
    int rifleShots = 0, pistolShots = 0, hits = 0;
    double firstHit = -1;
    for (const auto& spawn : Events("spawn")) {
        const double t = spawn.value("t", 0.0);
        if (spawn.value("template", "") != "NongSung" || t > kill + 1e-6) continue;
        ++(t < switched ? rifleShots : pistolShots);
    }
    for (const auto& bar : EventsOn("ui", "imgBossHp")) {
        const double t = bar.value("t", 0.0);
        if (t > kill + 1e-6) continue;
        if (firstHit < 0) firstHit = t;
        ++hits;
    }
    ASSERT_GT(rifleShots, 0);
    ASSERT_GT(pistolShots, 0);

    const LevelResult& result = Result();
    const auto& ak = result.byWeapon[static_cast<size_t>(WeaponType::Ak)];
    const auto& pistol = result.byWeapon[static_cast<size_t>(WeaponType::Pistol)];
    EXPECT_EQ(ak.shots, rifleShots);
    EXPECT_EQ(pistol.shots, pistolShots);
    EXPECT_EQ(ak.hits + pistol.hits, hits);
    EXPECT_NEAR(result.seconds, kill - firstHit, 1e-4);
    EXPECT_EQ(result.stars, 3) << "far under par";
    EXPECT_TRUE(result.newBest) << "the first kill of the level";
    EXPECT_FALSE(result.previousBestMs.has_value());

    // On the card, the most used weapon first; the third row stays empty.
    GameOverPanel& panel = *Ui().gameOverPanel;
    const WeaponType first = ak.shots >= pistol.shots ? WeaponType::Ak : WeaponType::Pistol;
    EXPECT_EQ(
        GameOverPanel::WeaponsUsed(result.byWeapon, 3),
        (std::vector<WeaponType>{first, first == WeaponType::Ak ? WeaponType::Pistol : WeaponType::Ak}));
    ASSERT_EQ(panel.weaponRows.size(), 3u);
    EXPECT_TRUE(panel.weaponRows[0]->Enabled());
    EXPECT_TRUE(panel.weaponRows[1]->Enabled());
    EXPECT_FALSE(panel.weaponRows[2]->Enabled());
    EXPECT_TRUE(panel.newBestLabel->Enabled());
    for (const auto& star : panel.stars) EXPECT_EQ(star->GetColor(), GameOverPanel::kStarLit);
}

// The stamp and the flash come at the blow and the stamp goes as the panel comes, 3.5 s of game
// time later, slow motion or not; the music is down meanwhile and back after. A hit on the dead
// boss shows his look and raises no cry.
TEST_F(ResultCardTest, TheKnockoutMomentLastsUntilThePanel) {
    for (const bool slowMotion : {false, true}) {
        SCOPED_TRACE(slowMotion ? "slow motion" : "full speed");
        world = std::make_unique<engine::World>();
        Start();
        GameOptions::SetSlowMotionFinish(slowMotion);
        Frames(4);
        SoundController& sound = *SoundController::Instance();
        Seconds(0.5f);
        trace.clear();
        Boss().TakeDamage(Boss().Hp, true, true);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), slowMotion ? SlowMotion::kScale : 1.0f);
        Seconds(0.5f);
        EXPECT_FLOAT_EQ(sound.musicSource->Ducking(), SoundController::kDuckedShare);
        EXPECT_EQ(EventsOn("show", "KnockoutFlash").size(), 1u);
        EXPECT_EQ(EventsOn("hide", "KnockoutFlash").size(), 1u) << "the flash fades at once";
        const auto cries = [this] {
            return std::count_if(trace.begin(), trace.end(), [](const nlohmann::json& line) {
                return line.value("event", "") == "sound" && line.value("clip", "") == "BossLa";
            });
        };
        const auto criedAtTheBlow = cries();
        EXPECT_EQ(criedAtTheBlow, 1);
        Boss().TakeDamage(50, true, true);
        EXPECT_EQ(cries(), criedAtTheBlow) << "no cry from the dead";
        const auto looks = EventsOn("material", "bossMesh");
        ASSERT_FALSE(looks.empty());
        EXPECT_EQ(looks.back().value("material", ""), "bossDie");
        EXPECT_EQ(EventsOn("show", "KnockoutStamp").size(), 1u)
            << "a hit on the dead boss is no second knockout";
        for (int i = 0; i < 600 && EventsOn("show", "GameOverPanel").empty(); ++i) Frames(1);
        const auto stampGone = EventsOn("hide", "KnockoutStamp");
        const auto panel = EventsOn("show", "GameOverPanel");
        ASSERT_EQ(stampGone.size(), 1u);
        ASSERT_EQ(panel.size(), 1u);
        EXPECT_EQ(stampGone[0].value("frame", -1), panel[0].value("frame", -2));
        EXPECT_NEAR(panel[0].value("t", 0.0) - EventsOn("show", "KnockoutStamp")[0].value("t", 0.0), 3.5,
                    0.02);
        Seconds(1.0f);
        EXPECT_FLOAT_EQ(sound.musicSource->Ducking(), 1);
    }
}

// A kill as fast keeps the kept best; a slower one is no best; a bad entry is none and is replaced.
TEST_F(ResultCardTest, TheBestTimeIsKeptAcrossRuns) {
    StartAndLoad();
    PlayTheLevel();
    const std::int32_t first = Result().Ms();
    EXPECT_EQ(engine::PrefsStore(prefsFile).Get(PlayerProfile::BestKey(0), -1), first);

    world = std::make_unique<engine::World>();
    Restart(0);
    Frames(4);
    PlayTheLevel();
    EXPECT_EQ(Result().previousBestMs, first);
    EXPECT_FALSE(Result().newBest) << "the same play again is no better";
    EXPECT_FALSE(Ui().gameOverPanel->newBestLabel->Enabled());

    for (const int bad : {0, -250, PlayerProfile::kMaxBestMs + 1}) {
        SCOPED_TRACE(bad);
        world = std::make_unique<engine::World>();
        Restart(0);
        prefs->Set(PlayerProfile::BestKey(0), bad);
        Frames(4);
        PlayTheLevel();
        EXPECT_FALSE(Result().previousBestMs.has_value());
        EXPECT_TRUE(Result().newBest);
        EXPECT_EQ(engine::PrefsStore(prefsFile).Get(PlayerProfile::BestKey(0), -1), Result().Ms());
    }
}

}  // namespace
}  // namespace game_test
