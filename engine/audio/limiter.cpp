#include "engine/audio/limiter.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"

namespace engine {

Limiter::Limiter() : releaseKeep(std::exp(-1.0f / (kReleaseSeconds * kAudioSampleRate))) {
    recent.fill(1);
}

float Limiter::HeldGain(float wanted) {
    constexpr int kCapacity = kLookahead + 1;
    auto back = [this] { return (queueFront + queueSize - 1) % kCapacity; };
    if (queueSize > 0 && queue[queueFront].frame + kCapacity <= frame) {
        queueFront = (queueFront + 1) % kCapacity;
        --queueSize;
    }
    while (queueSize > 0 && queue[back()].gain >= wanted) --queueSize;
    ++queueSize;
    queue[back()] = {frame, wanted};
    return queue[queueFront].gain;
}

void Limiter::Process(float* stereo, int frames) {
    for (int f = 0; f < frames; ++f, ++frame) {
        float* s = stereo + 2 * f;
        const float peak = std::max(std::fabs(s[0]), std::fabs(s[1]));
        const float held = HeldGain(peak > kCeiling ? kCeiling / peak : 1.0f);
        // Down at once (the average smooths it), up slowly.
        released = held < released ? held : held + (released - held) * releaseKeep;
        recentSum += released - recent[at];
        recent[at] = released;
        // Every gain averaged here was held over the frame that comes out now, so none lets it
        // past the ceiling.
        gain = static_cast<float>(recentSum / kLookahead);
        const float left = delayed[2 * at], right = delayed[2 * at + 1];
        delayed[2 * at] = s[0];
        delayed[2 * at + 1] = s[1];
        s[0] = left * gain;
        s[1] = right * gain;
        at = (at + 1) % kLookahead;
    }
}

}  // namespace engine
