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
    std::vector<float> samples;
    for (const engine::PcmSample s : clip.Samples()) samples.push_back(s / engine::kPcmFullScale);
    return samples;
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

// The pitch of a voiced stretch by autocorrelation, searched from 80 to 600 Hz.
float PitchHz(const std::vector<float>& s, size_t from, size_t window) {
    const int rate = engine::kAudioSampleRate;
    double best = -1;
    int bestLag = 0;
    for (int lag = rate / 600; lag <= rate / 80; ++lag) {
        double product = 0, a = 0, b = 0;
        for (size_t i = from; i < from + window; ++i) {
            product += double(s[i]) * s[i + lag];
            a += double(s[i]) * s[i];
            b += double(s[i + lag]) * s[i + lag];
        }
        const double r = product / std::sqrt(a * b + 1e-12);
        if (r > best) best = r, bestLag = lag;
    }
    return static_cast<float>(rate) / bestLag;
}

// The median pitch over the cry, in 50 ms windows.
float MedianPitchHz(const std::vector<float>& s) {
    const size_t window = engine::kAudioSampleRate / 20;
    std::vector<float> pitches;
    for (size_t at = 0; at + 2 * window < s.size(); at += window) pitches.push_back(PitchHz(s, at, window));
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

TEST(SoundClips, TheBossCriesThreeWaysOfTheirOwnPitchAndLength) {
    const char* names[] = {"BossLa", "BossLa2", "BossLa3"};
    std::vector<float> seconds, pitches;
    for (const char* name : names) {
        const std::vector<float> s = Load(name);
        seconds.push_back(static_cast<float>(s.size()) / engine::kAudioSampleRate);
        pitches.push_back(MedianPitchHz(s));
    }
    for (size_t a = 0; a < 3; ++a)
        for (size_t b = a + 1; b < 3; ++b) {
            EXPECT_GT(std::fabs(seconds[a] - seconds[b]), 0.15f) << names[a] << " and " << names[b];
            EXPECT_GT(std::fabs(12 * std::log2(pitches[a] / pitches[b])), 2.0f)
                << names[a] << " at " << pitches[a] << " Hz and " << names[b] << " at " << pitches[b]
                << " Hz";
        }
}

// The rifle and the flame loop their clip while the finger is held: a long one keeps the repeat
// from being heard.
TEST(SoundClips, TheHeldWeaponsSoundsOutlastALongPress) {
    for (const char* name : {"Ak", "Flame"})
        EXPECT_GE(Load(name).size(), static_cast<size_t>(10 * engine::kAudioSampleRate)) << name;
}

}  // namespace
