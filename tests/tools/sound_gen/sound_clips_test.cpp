#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "tools/sound_gen/levels.hpp"

namespace {

using engine::AudioClip;
using soundgen::LoudnessDb;
using soundgen::PeakDb;

struct ClipCase {
    const char* name;
    bool loops;
};

// Every sound type's clip, the cry variants and the music, as the build wrote them.
const ClipCase kClips[] = {
    {"Ak", true},       {"Pistol", false},   {"Flame", true},       {"Electric", false},
    {"Rocket", false},  {"OngChich", false}, {"WaterMelon", false}, {"BossLa", false},
    {"BossLa2", false}, {"BossLa3", false},  {"CapRang", false},    {"Music", true},
};

std::vector<float> Load(const char* name) {
    AudioClip clip(name, std::filesystem::path(BOSS_ARENA_SOUND_DIR) / (std::string(name) + ".wav"));
    EXPECT_TRUE(clip.LoadAudioData()) << name;
    EXPECT_EQ(clip.Channels(), 1) << name;
    return clip.Samples();
}

// The largest step between neighbouring samples inside the clip: what "smooth" means for this sound.
float LargestStep(const std::vector<float>& s) {
    float step = 0;
    for (size_t i = 1; i < s.size(); ++i) step = std::max(step, std::fabs(s[i] - s[i - 1]));
    return step;
}

TEST(SoundClips, EveryClipLoadsAtOneLevelWithoutClicks) {
    std::vector<float> loudness, peaks;
    for (const ClipCase& c : kClips) {
        const std::vector<float> s = Load(c.name);
        ASSERT_GT(s.size(), static_cast<size_t>(engine::kAudioSampleRate / 10)) << c.name;
        loudness.push_back(LoudnessDb(s, engine::kAudioSampleRate));
        peaks.push_back(PeakDb(s));
        EXPECT_LE(peaks.back(), -0.5f) << c.name << " clips";
        if (c.loops) {
            // The seam is no harsher than the clip's own sharpest step, so a loop never clicks.
            EXPECT_LE(std::fabs(s.front() - s.back()), LargestStep(s)) << c.name;
        } else {
            EXPECT_LT(std::fabs(s.front()), 1e-3f) << c.name << " starts with a step";
            EXPECT_LT(std::fabs(s.back()), 1e-3f) << c.name << " ends with a step";
        }
    }
    const auto [quietest, loudest] = std::minmax_element(loudness.begin(), loudness.end());
    EXPECT_LE(*loudest - *quietest, 3.0f) << "loudness spread";
    const auto [lowPeak, highPeak] = std::minmax_element(peaks.begin(), peaks.end());
    EXPECT_LE(*highPeak - *lowPeak, 8.0f) << "peak spread";
}

}  // namespace
