#pragma once

#include <optional>

#include "engine/math/math.hpp"

namespace engine {

// How a particle effect emits, flies and looks, as plain data: a tuning can be written as one value
// and given to an effect whole.
struct ParticleSettings {
    bool playOnEnable = true;
    bool loop = true;
    float duration = 1;            // seconds of one emission cycle; without `loop` emission then stops
    float emissionRate = 20;       // particles per second while emitting
    int burst = 0;                 // particles emitted at once at the start of each cycle
    float lifetime = 1;            // seconds; the longest a particle lives
    float lifetimeRandomness = 0;  // each particle lives lifetime * (1 - up to this)
    float speed = 2;               // units per second
    float speedRandomness = 0;     // each particle's speed is speed * (1 +- this)
    float spreadAngle = 25;        // degrees from the forward axis; 180 emits every way
    float emitRadius = 0;          // particles start up to this far out along their direction
    float startSize = 0.2f;
    float endSize = 0.2f;
    float sizeRandomness = 0;  // each particle's size is scaled by 1 +- this
    float sizeCurve = 1;       // size follows age^this: below 1 it grows fast, then slowly
    Color startColor = Color::White();
    std::optional<Color> midColor = std::nullopt;  // passed through at `midColorAt` of the lifetime
    float midColorAt = 0.5f;
    Color endColor{1, 1, 1, 0};
    float gravity = 0;            // in multiples of 9.81 units/s^2, pulling towards -y
    float drag = 0;               // slowing per second: speeds fall to e^-drag of themselves each second
    bool randomRotation = false;  // each particle starts turned at random
    float spinSpeed = 0;          // degrees per second, either way at random, up to this
    float stretch = 0;            // seconds of travel added to a particle's length on screen
    int maxParticles = 1000;
};

}  // namespace engine
