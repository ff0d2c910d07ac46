#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_settings.hpp"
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
class ParticleEffect : public Renderer, public ParticleSettings {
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
    // The most particles its settings keep alive at once (maxParticles at most): the room Play
    // makes, so that thousands of small effects do not each hold room for maxParticles.
    int MostAlive() const;

    std::vector<Particle> particles;
    bool emitting = false;
    float cycleTime = 0;
    float emitDebt = 0;
};

}  // namespace engine
