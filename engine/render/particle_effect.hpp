#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/time/random.hpp"

namespace engine {

// The soft pictures particles are drawn with, made in code on first use and shared.
enum class ParticleShape {
    Dot,    // a soft round dot
    Spark,  // a hot streak, long along the texture's u
    Smoke,  // a lumpy puff
    Flare,  // a glow with four rays
    Chunk,  // a hard-edged chip, for debris and seeds
};

// Emits camera-facing particles from its transform along its forward axis, within a cone. The
// frame advances it after the every-frame callbacks; the random numbers come from engine::Random,
// so a seeded run gives the same particles. Play, Stop, Clear and IsAlive act on the effects of
// the active children too unless asked not to. Material slot 0, when set, gives texture, tint and
// blend; otherwise a soft round dot, alpha blended. Each particle is drawn as a square turned
// about the view axis, or, with `stretch`, drawn out along its velocity as a streak.
class ParticleEffect : public Renderer {
  public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
        float size = 1;      // times the effect's size at this age
        float rotation = 0;  // radians about the view axis
        float spin = 0;      // radians per second
    };

    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect&) = default;
    // Its particle list's memory is kept for the next effect to play.
    ~ParticleEffect() override;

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
    std::optional<Color> midColor;  // passed through at `midColorAt` of the lifetime
    float midColorAt = 0.5f;
    Color endColor{1, 1, 1, 0};
    float gravity = 0;            // in multiples of 9.81 units/s^2, pulling towards -y
    float drag = 0;               // slowing per second: speeds fall to e^-drag of themselves each second
    bool randomRotation = false;  // each particle starts turned at random
    float spinSpeed = 0;          // degrees per second, either way at random, up to this
    float stretch = 0;            // seconds of travel added to a particle's length on screen
    int maxParticles = 1000;
    // Set: the particles draw their numbers from it rather than from the game's.
    std::shared_ptr<RandomStream> numbers;

    // An unlit material of its own named after its object ("<name>Particles"), with the shape's
    // picture and the blend.
    void SetLook(ParticleShape shape, BlendMode blend);
    static const std::shared_ptr<Texture>& ShapeTexture(ParticleShape shape);

    void Play(bool withChildren = true);
    // Ends emission; live particles run out their lifetimes.
    void Stop(bool withChildren = true);
    // Removes live particles; emission, if on, goes on.
    void Clear(bool withChildren = true);
    // Emitting, or particles still alive.
    bool IsAlive(bool withChildren = true) const;
    bool IsEmitting() const { return emitting; }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    const std::vector<Particle>& Particles() const { return particles; }
    float SizeOf(const Particle& p) const;
    Color ColorOf(const Particle& p) const;
    // The particle's quad, counter-clockwise as seen, given the camera's right and up axes.
    void Corners(const Particle& p, Vector3 right, Vector3 up, Vector3 (&out)[4]) const;

    // Advances this effect alone by `dt` seconds.
    void Simulate(float dt);

    void OnEnabled() override;
    void OnDisabled() override;
    void OnLateFrame() override;

  private:
    template <class F>
    void ForEach(bool withChildren, F&& f);
    void Emit(int count);

    std::vector<Particle> particles;
    bool emitting = false;
    float cycleTime = 0;
    float emitDebt = 0;
};

}  // namespace engine
