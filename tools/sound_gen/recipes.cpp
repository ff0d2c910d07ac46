#include "tools/sound_gen/recipes.hpp"

#include <algorithm>
#include <array>

namespace soundgen {
namespace {

// One rifle shot: a bright crack, a noisy body, a low thump and the bolt's click, ending in silence
// before the next round so the burst loops on a shot boundary.
Buffer RifleShot(Noise& noise, float variation) {
    Buffer b(Frames(0.095));
    Biquad crack = Biquad::HighPass(2500);
    Biquad body = Biquad::LowPass(1400 * variation);
    Biquad clickTone = Biquad::BandPass(3200, 6);
    Oscillator thump;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.White();
        float s = 0.9f * crack(n) * Hit(t, 0.004f);
        s += 1.1f * body(n) * Hit(t, 0.022f);
        s += 0.8f * thump.Sine(95 - 40 * t / 0.095f) * Hit(t, 0.02f, 0.001f);
        s += 0.25f * clickTone(noise.White()) * Hit(t - 0.055f, 0.003f);
        b[i] = s;
    }
    Fade(b, 0.0, 0.02);
    return b;
}

Buffer Ak() {
    Noise noise(11);
    const float interval = 0.1f;  // ten rounds a second
    Buffer b(Frames(24 * interval));
    for (int shot = 0; shot < 24; ++shot)
        AddWrapped(b, RifleShot(noise, noise.Uniform(0.85f, 1.15f)), Frames(0.002 + shot * interval));
    return b;
}

Buffer Pistol() {
    Noise noise(13);
    Buffer b = RifleShot(noise, 0.8f);
    Buffer tail(Frames(0.35));
    std::copy(b.begin(), b.end(), tail.begin());
    Biquad room = Biquad::LowPass(900);
    for (size_t i = b.size(); i < tail.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        tail[i] = 0.3f * room(noise.White()) * Hit(t - 0.09f, 0.06f);
    }
    Fade(tail, 0.001, 0.05);
    return tail;
}

// A gas roar: low rumbling noise that breathes, a hiss on top and the odd crackle.
Buffer Flame() {
    Noise noise(23);
    Buffer b(Frames(2.2));
    Biquad rumble = Biquad::LowPass(380, 0.9f);
    Biquad hiss = Biquad::BandPass(2200, 0.8f);
    Biquad crackleTone = Biquad::BandPass(4000, 3);
    float breath = 0, crackle = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        breath += 0.0004f * (noise.White() - breath);
        const float swell = 0.75f + 0.25f * std::sin(kTwoPi * 1.3f * t) + 3 * breath;
        if (noise.Uniform(0, 1) < 0.0006f) crackle = 1;
        crackle *= 0.992f;
        b[i] = swell * (1.4f * rumble(noise.White()) + 0.25f * hiss(noise.White())) +
               0.5f * crackle * crackleTone(noise.White());
    }
    CloseLoop(b, 0.2);
    return b;
}

// A zap: two detuned, clipped saws that jitter in pitch, chopped by arcing, over a sizzle.
Buffer Electric() {
    Noise noise(31);
    Buffer b(Frames(0.5));
    Oscillator a, c;
    Biquad sizzle = Biquad::HighPass(5000);
    Biquad tone = Biquad::LowPass(3500);
    float gate = 1, jitter = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i % 480 == 0) {
            gate = noise.Uniform(0.35f, 1.0f);
            jitter = noise.Uniform(-12, 12);
        }
        const float buzz = std::tanh(3 * (a.Saw(118 + jitter) + 0.7f * c.Saw(177 - jitter)));
        b[i] = gate * (0.8f * tone(buzz) + 0.45f * sizzle(noise.White())) * (1 - 0.6f * t / 0.5f);
    }
    Fade(b, 0.004, 0.06);
    return b;
}

// An explosion: a crack, a blast of noise whose brightness falls away, a sub-bass punch and rumble.
Buffer Rocket() {
    Noise noise(41);
    Buffer b(Frames(1.6));
    Biquad blast = Biquad::LowPass(5000);
    Biquad rumble = Biquad::LowPass(120);
    Oscillator punch;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        blast.Tune(200 + 4800 * std::exp(-t / 0.12f), 0.8f);
        const float n = noise.White();
        b[i] = 1.2f * blast(n) * Hit(t, 0.35f, 0.002f) + 1.5f * rumble(n) * Hit(t, 0.6f, 0.01f) +
               0.9f * punch.Sine(62 - 30 * std::min(t, 0.5f)) * Hit(t, 0.18f, 0.002f);
    }
    Fade(b, 0.0, 0.3);
    return b;
}

// A bee flying past: a buzzing saw through the wings' resonances, wobbling, rising and falling.
Buffer OngChich() {
    Noise noise(53);
    Buffer b(Frames(1.0));
    Oscillator wing, vibrato;
    Biquad low = Biquad::BandPass(700, 2.5f), high = Biquad::BandPass(2600, 3);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float pass = std::sin(std::numbers::pi_v<float> * t);  // near, then away
        const float f0 = 210 + 30 * pass + 9 * vibrato.Sine(7);
        const float s = wing.Saw(f0) + 0.05f * noise.White();
        b[i] = (1.2f * low(s) + 0.8f * high(s)) * (0.35f + 0.65f * pass);
    }
    Fade(b, 0.05, 0.08);
    return b;
}

// Two snaps of teeth: a click, a hard clack and a low chomp each.
Buffer CapRang() {
    Noise noise(61);
    Buffer b(Frames(0.3));
    Biquad click = Biquad::HighPass(3000);
    const std::array<float, 2> snapAt{0.01f, 0.13f};
    std::array<Oscillator, 2> clack{}, chomp{};
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = click(noise.White());
        float s = 0;
        for (size_t k = 0; k < snapAt.size(); ++k) {
            const float u = t - snapAt[k];
            s += 0.8f * n * Hit(u, 0.003f) + 0.9f * clack[k].Sine(1750) * Hit(u, 0.012f) +
                 0.7f * chomp[k].Sine(210 - 300 * std::max(u, 0.0f)) * Hit(u, 0.03f, 0.002f);
        }
        b[i] = s;
    }
    Fade(b, 0.002, 0.05);
    return b;
}

// A melon bursting: a dull thud, a wet slap of noise and juicy bloops falling after.
Buffer WaterMelon() {
    Noise noise(71);
    Buffer b(Frames(0.7));
    Biquad slap = Biquad::LowPass(1300, 1.2f);
    Oscillator thud;
    std::array<Oscillator, 5> drops{};
    std::array<float, 5> dropAt{}, dropPitch{};
    for (size_t d = 0; d < drops.size(); ++d) {
        dropAt[d] = noise.Uniform(0.08f, 0.5f);
        dropPitch[d] = noise.Uniform(500, 1100);
    }
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        float s = 1.0f * thud.Sine(130 - 70 * std::min(t / 0.08f, 1.0f)) * Hit(t, 0.05f, 0.002f) +
                  1.2f * slap(noise.White()) * Hit(t, 0.09f, 0.002f);
        for (size_t d = 0; d < drops.size(); ++d) {
            const float u = t - dropAt[d];
            if (u > 0 && u < 0.06f)
                s += 0.35f * drops[d].Sine(dropPitch[d] * (1 - 5 * u)) * Hit(u, 0.02f, 0.002f);
        }
        b[i] = s;
    }
    Fade(b, 0.002, 0.1);
    return b;
}

// The boss's cry: a voiced "aah" whose pitch leaps up and sags, through three formants, with breath.
Buffer Cry(uint32_t seed, float basePitch, float leap, float seconds) {
    Noise noise(seed);
    Buffer b(Frames(seconds));
    Oscillator glottis, vibrato;
    Biquad f1 = Biquad::BandPass(780, 5), f2 = Biquad::BandPass(1180, 7), f3 = Biquad::BandPass(2500, 8);
    Biquad breathTone = Biquad::BandPass(1500, 1);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = t / seconds;
        const float contour = x < 0.3f ? x / 0.3f : 1 - (x - 0.3f) / 0.7f * 1.2f;
        const float f0 = basePitch * (1 + leap * contour) * (1 + 0.035f * vibrato.Sine(5.5f));
        const float source = glottis.Saw(f0) + 0.02f * noise.White();
        b[i] = 2.2f * f1(source) + 1.6f * f2(source) + 0.7f * f3(source) + 0.12f * breathTone(noise.White());
    }
    Fade(b, 0.03, 0.18);
    return b;
}

Buffer BossLa() {
    return Cry(83, 170, 0.9f, 0.9f);
}
Buffer BossLa2() {
    return Cry(89, 140, 1.2f, 1.1f);
}
Buffer BossLa3() {
    return Cry(97, 200, 0.6f, 0.75f);
}

// Eight bars at 120 beats a minute: bass, an arpeggio and drums, with every tail wrapped into the
// start so the loop has no seam.
Buffer Music() {
    Noise noise(101);
    const float beat = 0.5f;
    Buffer b(Frames(32 * beat));
    // A minor: Am F C G Am F G E, one chord a bar; roots in Hz, chords as semitone offsets.
    const std::array<float, 8> roots{110.0f, 87.31f, 130.81f, 98.0f, 110.0f, 87.31f, 98.0f, 82.41f};
    const std::array<std::array<int, 3>, 8> chords{
        {{0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}, {0, 3, 7}, {0, 4, 7}, {0, 4, 7}, {0, 4, 7}}};
    auto note = [&](float hz, float seconds, float level, int wave, float tau) {
        Buffer e(Frames(seconds));
        Oscillator osc;
        Biquad soften = Biquad::LowPass(wave == 1 ? 900 : 3000);
        for (size_t i = 0; i < e.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float s = wave == 1 ? osc.Saw(hz) : osc.Triangle(hz);
            e[i] = level * soften(s) * Hit(t, tau, 0.004f);
        }
        Fade(e, 0.0, 0.02);
        return e;
    };
    for (int bar = 0; bar < 8; ++bar) {
        const float start = bar * 4 * beat;
        for (int eighth = 0; eighth < 8; ++eighth)
            AddWrapped(b, note(roots[bar] * (eighth % 4 == 3 ? 2.0f : 1.0f), 0.24f, 0.5f, 1, 0.12f),
                       Frames(start + eighth * beat / 2));
        for (int sixteenth = 0; sixteenth < 16; ++sixteenth) {
            const int step = chords[bar][sixteenth % 3] + (sixteenth % 6 >= 3 ? 12 : 0);
            const float hz = roots[bar] * 4 * std::pow(2.0f, step / 12.0f);
            AddWrapped(b, note(hz, 0.2f, 0.18f, 0, 0.08f), Frames(start + sixteenth * beat / 4));
        }
        for (int beatIndex = 0; beatIndex < 4; ++beatIndex) {
            const float at = start + beatIndex * beat;
            Buffer hit(Frames(beat));
            Oscillator kick;
            Biquad snare = Biquad::BandPass(1800, 0.7f), hat = Biquad::HighPass(7000);
            for (size_t i = 0; i < hit.size(); ++i) {
                const float t = static_cast<float>(i) / kRate;
                float s = 0.25f * hat(noise.White()) * (Hit(t, 0.015f) + Hit(t - beat / 2, 0.015f));
                if (beatIndex % 2 == 0)
                    s += 0.9f * kick.Sine(45 + 80 * std::exp(-t / 0.03f)) * Hit(t, 0.09f, 0.002f);
                else
                    s += 0.5f * snare(noise.White()) * Hit(t, 0.06f);
                hit[i] = s;
            }
            Fade(hit, 0.0, 0.02);
            AddWrapped(b, hit, Frames(at));
        }
    }
    return b;
}

}  // namespace

const std::vector<Recipe>& Recipes() {
    static const std::vector<Recipe> recipes{
        {"Ak", true, Ak},
        {"Pistol", false, Pistol},
        {"Flame", true, Flame},
        {"Electric", false, Electric},
        {"Rocket", false, Rocket},
        {"OngChich", false, OngChich},
        {"WaterMelon", false, WaterMelon},
        {"BossLa", false, BossLa},
        {"BossLa2", false, BossLa2},
        {"BossLa3", false, BossLa3},
        {"CapRang", false, CapRang},
        {"Music", true, Music},
    };
    return recipes;
}

}  // namespace soundgen
