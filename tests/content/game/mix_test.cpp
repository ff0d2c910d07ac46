#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "content/game/game_fixture.hpp"
#include "engine/audio/offline_audio_mixer.hpp"
#include "engine/ui/event_system.hpp"
#include "sound/sound_controller.hpp"
#include "tools/sound_gen/levels.hpp"

namespace game_test {
namespace {

using engine::TouchPhase;

// The loudest the game gets: the rifle held on the boss, every round a hit and a cry over the
// burst and the music, rendered through the mixer a sound device plays.
class MixTest : public GameFixture {};

TEST_F(MixTest, TheRifleHeldOnTheBossNeverClips) {
    auto offline = std::make_unique<engine::OfflineAudioMixer>();
    engine::OfflineAudioMixer& rendering = *offline;
    mixer = std::move(offline);
    tune = [](GameAssets& a) { a.gameData->weaponDatas.at(0)->damage = 1; };  // he lives through it
    StartAndLoad();
    Seconds(2);  // the music's fade-in
    trace.clear();
    rendering.ClearRendered();

    Touch(TouchPhase::Down, 0.5f, 0.55f);
    Seconds(10);
    const int hits = Boss().HpInit - Boss().Hp;
    EXPECT_TRUE(SoundController::Instance()->soundSource->IsPlaying()) << "the burst plays on";
    Touch(TouchPhase::Up, 0.5f, 0.55f);
    Frames(1);

    int cries = 0;
    for (const auto& line : Events("sound"))
        if (line.value("clip", "") == "BossLa" && line.value("op", "") == "oneshot") ++cries;
    EXPECT_GE(hits, 90);
    EXPECT_GE(cries, hits) << "every hit still cries";

    const std::vector<float>& mix = rendering.Rendered();
    ASSERT_GE(mix.size(), 2u * 10 * engine::kAudioSampleRate);
    float peak = 0;
    size_t clipped = 0;
    double power = 0;
    std::vector<float> left;
    for (size_t i = 0; i < mix.size(); ++i) {
        const float x = std::fabs(mix[i]);
        peak = std::max(peak, x);
        if (x >= 1.0f) ++clipped;
        power += double(x) * x;
        if (i % 2 == 0) left.push_back(mix[i]);
    }
    const double clippedShare = 100.0 * static_cast<double>(clipped) / static_cast<double>(mix.size());
    std::printf(
        "10 s of rifle fire and cries: peak %.3f (%.2f dBFS), %.2f%% of samples clipped, "
        "RMS %.2f dBFS, loudest 100 ms %.2f dBFS\n",
        peak, soundgen::Db(peak), clippedShare,
        soundgen::Db(static_cast<float>(std::sqrt(power / static_cast<double>(mix.size())))),
        soundgen::LoudnessDb(left, engine::kAudioSampleRate));
    EXPECT_EQ(clipped, 0u) << clippedShare << "% of the samples clipped";
    EXPECT_LT(peak, 1.0f);
}

struct HeldCase {
    const char* weapon;
    std::vector<const char*> clicks;  // to pick it in the bar
};

// Held 20 s, past the length of its clip, the weapon's sound plays on, and it stops at finger up.
// The boss's cries are left out of the table, so the weapon's is the only effect that can play.
TEST_F(MixTest, AHeldWeaponsSoundLastsThePress) {
    const HeldCase cases[] = {{"rifle", {}}, {"flamethrower", {"GroupItem_Brush", "WeaponItem_Fire"}}};
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.weapon);
        world = std::make_unique<engine::World>();
        tune = [](GameAssets& a) {
            a.gameData->weaponDatas.at(0)->damage = 1;
            a.effectSoundData->soundCollection.erase(SoundType::BossLa);
        };
        StartAndLoad();
        for (const char* click : c.clicks) {
            ASSERT_TRUE(engine::EventSystem::Of(World()).Click(click)) << click;
            Frames(1);
        }
        const engine::AudioSource& effects = *SoundController::Instance()->soundSource;
        Touch(TouchPhase::Down, 0.5f, 0.55f);
        for (int second = 1; second <= 20; ++second) {
            Seconds(1);
            ASSERT_TRUE(effects.IsPlaying()) << "after " << second << " s";
        }
        Touch(TouchPhase::Up, 0.5f, 0.55f);
        Frames(1);
        EXPECT_FALSE(effects.IsPlaying());
    }
}

}  // namespace
}  // namespace game_test
