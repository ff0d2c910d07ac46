#pragma once

#include <array>
#include <cstdint>

namespace engine {

// The master limiter on the stereo mix: no sample it puts out is louder than kCeiling, however
// many voices pile up. It looks kLookahead frames ahead: the gain that keeps the loudest of them
// under the ceiling is held over that stretch, let back up with a kReleaseSeconds time constant and
// averaged over the lookahead, so the gain ramps down across the frames before a peak instead of
// jumping at it (no click) and rises slowly after (no pumping). The mix comes out kLookahead frames
// late. Fixed buffers and a few operations a frame: it runs on the audio thread.
class Limiter {
  public:
    static constexpr float kCeiling = 0.9f;  // about -0.9 dBFS
    static constexpr int kLookahead = 96;    // 2 ms at the mix's rate
    static constexpr float kReleaseSeconds = 0.15f;

    Limiter();
    // Limits `frames` interleaved stereo frames in place.
    void Process(float* stereo, int frames);
    // The gain the last frame put out was scaled by.
    float Gain() const { return gain; }

  private:
    // The smallest wanted gain of the last kLookahead + 1 frames, by a queue whose gains rise from
    // its front: each frame drops what it makes irrelevant.
    float HeldGain(float wanted);

    float releaseKeep;  // how much of the gap to the held gain is kept per frame
    uint64_t frame = 0;
    struct Wanted {
        uint64_t frame;
        float gain;
    };
    std::array<Wanted, kLookahead + 1> queue{};
    int queueFront = 0, queueSize = 0;
    float released = 1;
    std::array<float, kLookahead> recent{};  // released gains, averaged
    double recentSum = kLookahead;
    std::array<float, 2 * kLookahead> delayed{};  // the input, kLookahead frames back
    int at = 0;                                   // the slot in `recent` and `delayed` this frame replaces
    float gain = 1;
};

}  // namespace engine
