/*
 * Feeds test tones through the Limiter one stereo frame at a time, keeping the gain after each
 * frame. A single test then checks the output against the input: the peak, how fast the gain
 * moves, its return after the loud part, and that the output is the delayed input times that gain.
 */
#include "engine/audio/limiter.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace {

using engine::Limiter;

constexpr int kRate = engine::kAudioSampleRate;

// Stretches are played back to back; an amplitude of 0 makes silence.
struct Stretch {
    float seconds;
    float amplitude;
};

// A 220 Hz tone, one amplitude per stretch, the same on both sides.
std::vector<float> Tone(const std::vector<Stretch>& stretches) {
    std::vector<float> stereo;
    // Runs on across stretches, so the sine keeps its phase and only the amplitude jumps where two
    // meet.
    int frame = 0;
    for (const Stretch& s : stretches)
        for (int i = 0; i < static_cast<int>(s.seconds * kRate); ++i, ++frame) {
            const float x =
                s.amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 220.0 * frame / kRate));
            stereo.push_back(x);
            stereo.push_back(x);
        }
    return stereo;
}

struct LimiterCase {
    const char* name;
    std::vector<Stretch> tone;
    bool limits;  // whether any of it is over the ceiling
};

// Frame by frame, the gain each frame went out at.
std::vector<float> Limit(std::vector<float>& stereo) {
    // One limiter for the whole signal, since its gain and delay carry over from call to call.
    Limiter limiter;
    std::vector<float> gains;
    for (size_t f = 0; f < stereo.size() / 2; ++f) {
        // The count is in frames, while the buffer advances by two floats, left and right.
        limiter.Process(stereo.data() + 2 * f, 1);
        gains.push_back(limiter.Gain());
    }
    return gains;
}

TEST(LimiterTest, NothingPassesTheCeilingTheGainGlidesAndComesBack) {
    const LimiterCase cases[] = {
        {"quiet: untouched", {{0.5f, 0.5f}}, false},
        {"a loud stretch in a quiet one", {{0.3f, 0.3f}, {0.2f, 1.6f}, {1.5f, 0.3f}}, true},
        {"from silence straight to very loud", {{0.1f, 0.0f}, {0.3f, 6.0f}, {1.5f, 0.0f}}, true},
    };
    for (const LimiterCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<float> in = Tone(c.tone);
        std::vector<float> out = in;
        const std::vector<float> gains = Limit(out);

        float peak = 0, largestStep = 0;
        for (float x : out) peak = std::max(peak, std::fabs(x));
        for (size_t f = 1; f < gains.size(); ++f)
            largestStep = std::max(largestStep, std::fabs(gains[f] - gains[f - 1]));
        EXPECT_LE(peak, Limiter::kCeiling * 1.0001f);
        // At this slope a fall from 1 to 0 would take at least kLookahead frames; the 1e-6 allows
        // for float rounding.
        EXPECT_LE(largestStep, 1.0f / Limiter::kLookahead + 1e-6f) << "the gain never jumps";
        EXPECT_GT(gains.back(), 0.999f) << "a second of quiet after, the gain is back";
        // Also catches a limiter that turns the quiet tone down without need.
        EXPECT_EQ(*std::min_element(gains.begin(), gains.end()) < 1.0f, c.limits);
        // What comes out is what went in, kLookahead frames late, scaled by the gain alone.
        for (size_t f = Limiter::kLookahead; f < gains.size(); f += 97)
            EXPECT_FLOAT_EQ(out[2 * f], in[2 * (f - Limiter::kLookahead)] * gains[f]) << "frame " << f;
    }
}

}  // namespace
