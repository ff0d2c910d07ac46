#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

// Small building blocks for the sound generator: all mono float at one sample rate.
namespace soundgen {

inline constexpr int kRate = 48000;
inline constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

using Buffer = std::vector<float>;

inline int Frames(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// xorshift: the same recipe makes the same samples on every machine.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float White() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    float Uniform(float lo, float hi) { return lo + (hi - lo) * (White() * 0.5f + 0.5f); }

  private:
    uint32_t state;
};

// A biquad section (the usual cookbook shapes), direct form I.
class Biquad {
  public:
    static Biquad LowPass(float hz, float q = 0.707f) { return Biquad(Shape::LowPass, hz, q); }
    static Biquad HighPass(float hz, float q = 0.707f) { return Biquad(Shape::HighPass, hz, q); }
    static Biquad BandPass(float hz, float q) { return Biquad(Shape::BandPass, hz, q); }

    float operator()(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
    // Retunes without clearing the state, for sweeps.
    void Tune(float hz, float q) {
        const float w = kTwoPi * std::fmin(hz, 0.45f * kRate) / kRate;
        const float alpha = std::sin(w) / (2 * q);
        const float c = std::cos(w);
        const float a0 = 1 + alpha;
        switch (shape) {
            case Shape::LowPass:
                b0 = (1 - c) / 2;
                b1 = 1 - c;
                b2 = (1 - c) / 2;
                break;
            case Shape::HighPass:
                b0 = (1 + c) / 2;
                b1 = -(1 + c);
                b2 = (1 + c) / 2;
                break;
            case Shape::BandPass:
                b0 = alpha;
                b1 = 0;
                b2 = -alpha;
                break;
        }
        b0 /= a0;
        b1 /= a0;
        b2 /= a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }

  private:
    enum class Shape { LowPass, HighPass, BandPass };
    Biquad(Shape shape, float hz, float q) : shape(shape) { Tune(hz, q); }

    Shape shape;
    float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    float x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// A phase accumulator; the waveform is chosen per sample so pitch can glide.
class Oscillator {
  public:
    float Sine(float hz) { return std::sin(kTwoPi * Advance(hz)); }
    float Saw(float hz) { return 2 * Advance(hz) - 1; }
    float Square(float hz) { return Advance(hz) < 0.5f ? 1.0f : -1.0f; }
    float Triangle(float hz) {
        const float p = Advance(hz);
        return p < 0.5f ? 4 * p - 1 : 3 - 4 * p;
    }
    // High for `duty` of each cycle, with no offset: narrow pulses buzz brighter than a square.
    float Pulse(float hz, float duty) { return (Advance(hz) < duty ? 1.0f : 0.0f) - duty; }

  private:
    float Advance(float hz) {
        const float p = phase;
        phase += hz / kRate;
        phase -= std::floor(phase);
        return p;
    }
    float phase = 0;
};

// A random value that wanders smoothly around 0 (about -1 to 1) at roughly `hz`: turbulence, flutter
// and the small unsteadiness of a voice.
class Drift {
  public:
    Drift(uint32_t seed, float hz) : noise(seed), k(1 - std::exp(-kTwoPi * hz / kRate)) {}
    float operator()() {
        // Two one-pole stages round the corners; the gain brings the result back to about unit range.
        a += k * (noise.White() - a);
        b += k * (a - b);
        return b * std::sqrt(2 / k);
    }

  private:
    Noise noise;
    float k;
    float a = 0, b = 0;
};

// exp(-t / tau), with an attack ramp so no event starts with a step.
inline float Hit(float t, float tau, float attack = 0.0005f) {
    if (t < 0) return 0;
    const float rise = t < attack ? t / attack : 1.0f;
    return rise * std::exp(-t / tau);
}

// Adds `event` into `into` at `start`, wrapping past the end: a clip made this way loops without a seam.
inline void AddWrapped(Buffer& into, const Buffer& event, int start) {
    const int n = static_cast<int>(into.size());
    for (size_t i = 0; i < event.size(); ++i) into[(start + static_cast<int>(i)) % n] += event[i];
}

// Adds `event` into `into` at `start`; what would run past the end is dropped (see AddWrapped for
// clips that loop).
inline void AddAt(Buffer& into, const Buffer& event, int start) {
    for (size_t i = 0; i < event.size() && static_cast<size_t>(start) + i < into.size(); ++i)
        into[static_cast<size_t>(start) + i] += event[i];
}

// Raised-cosine ramps at both ends.
inline void Fade(Buffer& b, double inSeconds, double outSeconds) {
    const int in = std::min<int>(Frames(inSeconds), static_cast<int>(b.size()));
    const int out = std::min<int>(Frames(outSeconds), static_cast<int>(b.size()));
    for (int i = 0; i < in; ++i) b[i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / in);
    for (int i = 0; i < out; ++i)
        b[b.size() - 1 - i] *= 0.5f - 0.5f * std::cos(std::numbers::pi_v<float> * i / out);
}

// Folds the last `overlap` seconds into the start with an equal-power crossfade, then drops them:
// the end then runs into the start as smoothly as any two neighbouring samples.
inline void CloseLoop(Buffer& b, double overlapSeconds) {
    const int overlap = Frames(overlapSeconds);
    const int keep = static_cast<int>(b.size()) - overlap;
    for (int i = 0; i < overlap; ++i) {
        const float x = static_cast<float>(i) / overlap;
        const float in = std::sin(0.5f * std::numbers::pi_v<float> * x);
        const float out = std::cos(0.5f * std::numbers::pi_v<float> * x);
        b[i] = b[i] * in + b[keep + i] * out;
    }
    b.resize(keep);
}

}  // namespace soundgen
