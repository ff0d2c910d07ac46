#include "tools/sound_gen/recipes.hpp"

#include <algorithm>
#include <array>

namespace soundgen {
namespace {

// One rifle shot: a bright crack, the blast's noisy body, a low thump, the bolt's click and a short
// room tail that rings on under the next round.
Buffer RifleShot(Noise& noise, float variation) {
    Buffer b(Frames(0.3));
    Biquad crack = Biquad::HighPass(2200 * variation);
    Biquad body = Biquad::LowPass(1500 * variation, 0.9f);
    Biquad clickTone = Biquad::BandPass(3400, 6);
    Biquad room = Biquad::BandPass(700 * variation, 0.7f);
    Oscillator thump;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = noise.White();
        float s = 1.0f * crack(n) * Hit(t, 0.003f);
        s += 1.2f * body(n) * Hit(t, 0.016f);
        s += 0.9f * thump.Sine(50 + 70 * std::exp(-t / 0.012f)) * Hit(t, 0.025f, 0.001f);
        s += 0.3f * clickTone(noise.White()) * Hit(t - 0.045f, 0.003f);
        s += 0.35f * room(n) * Hit(t - 0.004f, 0.07f, 0.004f);
        b[i] = s;
    }
    Fade(b, 0.0, 0.05);
    return b;
}

// 128 rounds at the rifle's ten a second: 12.8 s, looped for as long as the finger is held, so long
// that the repeat goes unheard. Each round differs a little in pitch and force, so the burst never
// sounds like one shot repeated; it loops on a round boundary.
Buffer Ak() {
    Noise noise(11);
    const float interval = 0.1f;
    const int rounds = 128;
    Buffer b(Frames(rounds * interval));
    for (int shot = 0; shot < rounds; ++shot) {
        Buffer round = RifleShot(noise, noise.Uniform(0.85f, 1.15f));
        const float force = noise.Uniform(0.8f, 1.0f);
        for (float& x : round) x *= force;
        AddWrapped(b, round, Frames(0.002 + shot * interval));
    }
    return b;
}

Buffer Pistol() {
    Noise noise(13);
    Buffer b(Frames(0.45));
    AddAt(b, RifleShot(noise, 0.8f), 0);
    Biquad room = Biquad::LowPass(900);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        b[i] += 0.3f * room(noise.White()) * Hit(t - 0.02f, 0.08f, 0.01f);
    }
    Fade(b, 0.001, 0.08);
    return b;
}

// A gas jet's roar, 12 s of it, looped while held like the rifle's burst: a deep rumble, a throaty roar
// and a whoosh whose pitch wanders, all fluttering with the flame's turbulence, a hiss on top and the odd
// crackle.
Buffer Flame() {
    Noise noise(23);
    Buffer b(Frames(12.3));
    Biquad rumble = Biquad::LowPass(110, 0.8f);
    Biquad roar = Biquad::LowPass(520, 0.9f);
    Biquad whoosh = Biquad::BandPass(1200, 1.3f);
    Biquad hiss = Biquad::HighPass(4200);
    Biquad crackleTone = Biquad::BandPass(3800, 2.5f);
    Drift swell(1, 0.7f), turbulence(2, 6), flutter(3, 18), sweep(4, 0.4f);
    float crackle = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        whoosh.Tune(1200 + 450 * sweep(), 1.3f);
        const float body = 1 + 0.25f * swell() + 0.2f * turbulence();
        const float flicker = 1 + 0.35f * flutter();
        if (noise.Uniform(0, 1) < 0.00012f) crackle = noise.Uniform(0.4f, 1.0f);
        crackle *= 0.9965f;
        b[i] = body * (1.5f * rumble(noise.White()) + 1.2f * roar(noise.White()) * flicker +
                       0.45f * whoosh(noise.White()) * flicker) +
               0.08f * flicker * hiss(noise.White()) + 0.6f * crackle * crackleTone(noise.White());
    }
    CloseLoop(b, 0.3);
    return b;
}

// A zap: a snap as the arc strikes and a falling "tzew", then a sputtering mains buzz whose pitch
// jitters with each arc, over dense crackle.
Buffer Electric() {
    Noise noise(31);
    const float seconds = 0.55f;
    Buffer b(Frames(seconds));
    Oscillator hum, overtone, tzew;
    Biquad buzzTone = Biquad::BandPass(900, 0.6f);
    Biquad crackleTone = Biquad::HighPass(3000);
    Biquad snapTone = Biquad::HighPass(1500);
    float gate = 1, jitter = 0, spark = 0;
    int nextArc = 0;
    for (int i = 0; i < static_cast<int>(b.size()); ++i) {
        const float t = static_cast<float>(i) / kRate;
        if (i >= nextArc) {  // each arc lasts 3 to 12 ms
            gate = noise.Uniform(0.25f, 1.0f);
            jitter = noise.Uniform(-0.08f, 0.08f);
            nextArc = i + static_cast<int>(noise.Uniform(0.003f, 0.012f) * kRate);
        }
        if (noise.Uniform(0, 1) < 0.006f) spark = noise.Uniform(0.3f, 1.0f);
        spark *= 0.93f;
        const float f0 = 120 * (1 + jitter);
        const float buzz = std::tanh(4 * (hum.Saw(f0) + 0.6f * overtone.Pulse(2.01f * f0, 0.3f)));
        const float sweep = 2600 * std::exp(-t / 0.05f) + 500;
        b[i] = gate * (0.8f * buzzTone(buzz) + 0.7f * spark * crackleTone(noise.White())) *
                   (1 - 0.5f * t / seconds) +
               0.5f * tzew.Sine(sweep) * Hit(t, 0.06f, 0.002f) +
               1.2f * snapTone(noise.White()) * Hit(t, 0.005f);
    }
    Fade(b, 0.001, 0.12);
    return b;
}

// An explosion: a crack, a blast of noise whose brightness falls away, a sub-bass boom, a long
// rumble, then debris raining down: grit, stones and a few heavier chunks, ever fewer and quieter.
Buffer Rocket() {
    Noise noise(41);
    Buffer b(Frames(2.6));
    Biquad blast = Biquad::LowPass(6000);
    Biquad rumble = Biquad::LowPass(90, 0.8f);
    Biquad crack = Biquad::HighPass(1000);
    Oscillator boom;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        blast.Tune(250 + 5800 * std::exp(-t / 0.15f), 0.8f);
        const float n = noise.White();
        b[i] = 1.3f * crack(n) * Hit(t, 0.006f) + 1.2f * blast(n) * Hit(t, 0.4f, 0.002f) +
               2.0f * rumble(noise.White()) * Hit(t, 0.8f, 0.03f) +
               1.1f * boom.Sine(28 + 45 * std::exp(-t / 0.12f)) * Hit(t, 0.35f, 0.003f);
    }
    for (int piece = 0; piece < 70; ++piece) {
        const float at = 0.12f + std::min(-0.5f * std::log(noise.Uniform(0.001f, 1.0f)), 2.0f);
        const bool chunk = piece % 8 == 0;
        const float hz = chunk ? noise.Uniform(180, 450) : noise.Uniform(1200, 5500);
        const float tau = chunk ? noise.Uniform(0.02f, 0.04f) : noise.Uniform(0.003f, 0.012f);
        const float level = noise.Uniform(0.2f, 0.6f) * std::exp(-(at - 0.12f) / 0.9f);
        Buffer grain(Frames(6 * tau));
        Biquad tone = Biquad::BandPass(hz, chunk ? 2.0f : 5.0f);
        for (size_t i = 0; i < grain.size(); ++i)
            grain[i] = level * tone(noise.White()) * Hit(static_cast<float>(i) / kRate, tau, 0.0005f);
        AddAt(b, grain, Frames(at));
    }
    Fade(b, 0.0, 0.4);
    return b;
}

// A bee flying past: a narrow-pulse wingbeat buzz through the body's resonances, its pitch jittering
// and fluttering, higher as it comes and lower as it goes, loudest as it passes.
Buffer OngChich() {
    Noise noise(53);
    const float seconds = 1.0f;
    Buffer b(Frames(seconds));
    Oscillator wing, wingOther;
    Drift jitter(5, 9), flutter(6, 28);
    Biquad low = Biquad::BandPass(450, 2), mid = Biquad::BandPass(1400, 3), high = Biquad::BandPass(3300, 4);
    Biquad air = Biquad::HighPass(5000);
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = t / seconds;
        const float doppler = 1 - 0.06f * std::tanh(6 * (x - 0.5f));
        const float f0 = 225 * doppler * (1 + 0.03f * jitter());
        const float s = wing.Pulse(f0, 0.22f) + 0.4f * wingOther.Saw(f0 * 1.005f);
        const float near = 1 / (1 + 30 * (x - 0.5f) * (x - 0.5f));
        b[i] = (1.0f * low(s) + 1.0f * mid(s) + 0.5f * high(s) + 0.05f * air(noise.White())) * near *
               (1 + 0.25f * flutter());
    }
    Fade(b, 0.05, 0.08);
    return b;
}

// Two snaps of vampire teeth: each a hard click, the ring of enamel on enamel (a few inharmonic
// modes, dying at once) and the jaw's low knock; the second bite higher and harder.
Buffer CapRang() {
    Noise noise(61);
    Buffer b(Frames(0.34));
    Biquad click = Biquad::HighPass(2500);
    struct Snap {
        float at, pitch, level;
    };
    const std::array<Snap, 2> snaps{{{0.01f, 1.0f, 0.85f}, {0.13f, 1.08f, 1.0f}}};
    constexpr std::array<float, 3> kModes{2100, 3350, 4800};
    constexpr std::array<float, 3> kModeTau{0.009f, 0.006f, 0.004f};
    std::array<std::array<Oscillator, 3>, 2> ring{};
    std::array<Oscillator, 2> knock{};
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float n = click(noise.White());
        float s = 0;
        for (size_t k = 0; k < snaps.size(); ++k) {
            const float u = t - snaps[k].at;
            if (u < 0) continue;
            float modes = 0;
            for (size_t m = 0; m < kModes.size(); ++m)
                modes += ring[k][m].Sine(kModes[m] * snaps[k].pitch) * Hit(u, kModeTau[m], 0.0003f);
            s += snaps[k].level *
                 (0.9f * n * Hit(u, 0.0015f, 0.0002f) + 0.5f * modes +
                  0.8f * knock[k].Sine(110 + 90 * std::exp(-u / 0.01f)) * Hit(u, 0.02f, 0.001f));
        }
        b[i] = s;
    }
    Fade(b, 0.0005, 0.06);
    return b;
}

// A melon bursting: a dull thud, the rind's crack, a wet slap of noise closing down, then a spray of
// droplets (each a tiny rising "plip") thinning out, and a few juicy drips after.
Buffer WaterMelon() {
    Noise noise(71);
    Buffer b(Frames(0.9));
    Biquad slap = Biquad::LowPass(2000, 1.1f);
    Biquad rind = Biquad::BandPass(2600, 2);
    Oscillator thud;
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        slap.Tune(450 + 1700 * std::exp(-t / 0.06f), 1.1f);
        b[i] = 1.1f * thud.Sine(55 + 75 * std::exp(-t / 0.02f)) * Hit(t, 0.06f, 0.002f) +
               0.7f * rind(noise.White()) * Hit(t, 0.012f, 0.0005f) +
               1.3f * slap(noise.White()) * Hit(t, 0.11f, 0.002f);
    }
    auto plip = [&noise](float hz, float tau, float level) {
        Buffer e(Frames(5 * tau));
        Oscillator drop;
        for (size_t i = 0; i < e.size(); ++i) {
            const float u = static_cast<float>(i) / kRate;
            e[i] = level * drop.Sine(hz * (1 + 0.6f * u / (5 * tau))) * Hit(u, tau, 0.001f);
        }
        return e;
    };
    for (int d = 0; d < 60; ++d) {
        const float at = 0.02f + std::min(-0.14f * std::log(noise.Uniform(0.001f, 1.0f)), 0.6f);
        AddAt(b, plip(noise.Uniform(700, 1600), noise.Uniform(0.004f, 0.01f), noise.Uniform(0.08f, 0.25f)),
              Frames(at));
    }
    for (int d = 0; d < 4; ++d)
        AddAt(b, plip(noise.Uniform(350, 650), 0.02f, 0.15f), Frames(noise.Uniform(0.25f, 0.55f)));
    Fade(b, 0.001, 0.12);
    return b;
}

// Formant frequencies of a vowel, in Hz.
struct Vowel {
    float f1, f2, f3;
};

struct Voice {
    uint32_t seed;
    float pitch;  // Hz at the start
    float leap;   // semitones the cry leaps up to, a third of the way in, before it sags
    float seconds;
    Vowel from, to;   // the vowel glides from one to the other
    float roughness;  // a growl: the pitch's sub-harmonic mixed in
};

// The boss's cry: a voiced vowel through three formants, its pitch leaping up and sagging, with
// vibrato, the small unsteadiness of a real voice, breath and, when hurt most, a growl.
Buffer Cry(const Voice& v) {
    Noise noise(v.seed);
    Buffer b(Frames(v.seconds));
    Oscillator glottis, growl, vibrato;
    Drift unsteady(v.seed + 1, 6);
    Biquad f1 = Biquad::BandPass(v.from.f1, 8), f2 = Biquad::BandPass(v.from.f2, 12),
           f3 = Biquad::BandPass(v.from.f3, 16);
    Biquad breathTone = Biquad::BandPass(v.from.f2, 1.5f);
    Biquad tilt = Biquad::LowPass(3000, 0.6f);  // a glottal pulse falls off faster than a saw
    for (size_t i = 0; i < b.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float x = t / v.seconds;
        const float contour =
            x < 0.3f ? std::sin(0.5f * std::numbers::pi_v<float> * x / 0.3f) : 1 - 1.4f * (x - 0.3f) / 0.7f;
        const float f0 = v.pitch * std::pow(2.0f, v.leap * contour / 12) *
                         (1 + 0.03f * vibrato.Sine(5.5f) * x + 0.01f * unsteady());
        const float glide = x * x * (3 - 2 * x);
        const auto lerp = [glide](float a, float c) { return a + (c - a) * glide; };
        if (i % 32 == 0) {
            f1.Tune(lerp(v.from.f1, v.to.f1), 8);
            f2.Tune(lerp(v.from.f2, v.to.f2), 12);
            f3.Tune(lerp(v.from.f3, v.to.f3), 16);
        }
        const float source =
            tilt(glottis.Saw(f0) + v.roughness * growl.Square(f0 / 2)) + 0.02f * noise.White();
        b[i] = 2.4f * f1(source) + 1.8f * f2(source) + 1.0f * f3(source) + 0.1f * breathTone(noise.White());
    }
    Fade(b, 0.03, 0.2);
    return b;
}

constexpr Vowel kAh{800, 1200, 2500}, kOo{380, 750, 2300}, kEe{350, 2200, 2900}, kEh{550, 1800, 2550};

// "Aaah!": the middle voice, a leap of a fifth.
Buffer BossLa() {
    return Cry({83, 160, 7, 0.9f, kAh, kAh, 0});
}
// "Ow-ooh": lower and longer, gliding from "ah" to "oo", with a growl.
Buffer BossLa2() {
    return Cry({89, 118, 9, 1.25f, kAh, kOo, 0.35f});
}
// "Eek!": a short high yelp.
Buffer BossLa3() {
    return Cry({97, 235, 5, 0.55f, kEe, kEh, 0});
}

// Eight bars at 120 beats a minute: bass, an arpeggio, a soft pad holding each chord and drums, with
// every tail wrapped into the start so the loop has no seam.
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
    // Two detuned saws a note, swelling in and dying away into the next bar, dark enough to stay
    // under the effects.
    auto padNote = [](float hz, float seconds) {
        Buffer e(Frames(seconds + 0.5f));
        Oscillator a, c;
        Biquad soften = Biquad::LowPass(1100, 0.6f);
        for (size_t i = 0; i < e.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float swell =
                std::min(t / 0.25f, 1.0f) * (t < seconds ? 1.0f : std::exp(-(t - seconds) / 0.12f));
            e[i] = 0.07f * swell * soften(a.Saw(hz * 1.003f) + c.Saw(hz * 0.997f));
        }
        Fade(e, 0.0, 0.05);
        return e;
    };
    for (int bar = 0; bar < 8; ++bar) {
        const float start = bar * 4 * beat;
        for (int step : chords[bar])
            AddWrapped(b, padNote(roots[bar] * 2 * std::pow(2.0f, step / 12.0f), 4 * beat), Frames(start));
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
