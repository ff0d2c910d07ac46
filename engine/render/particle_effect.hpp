#pragma once

#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/renderer.hpp"

namespace engine {

// Emits camera-facing particles from its transform along its forward axis, within a cone. The
// frame advances it after the every-frame callbacks; the random numbers come from engine::Random,
// so a seeded run gives the same particles. Play, Stop, Clear and IsAlive act on the effects of
// the active children too unless asked not to. Material slot 0, when set, gives texture, tint and
// blend; otherwise a soft round dot, alpha blended.
class ParticleEffect : public Renderer {
  public:
    struct Particle {
        Vector3 position;
        Vector3 velocity;
        float age = 0;
        float lifetime = 1;
    };

    bool playOnEnable = true;
    bool loop = true;
    float duration = 1;         // seconds of one emission cycle; without `loop` emission then stops
    float emissionRate = 20;    // particles per second while emitting
    int burst = 0;              // particles emitted at once at the start of each cycle
    float lifetime = 1;         // seconds
    float speed = 2;            // units per second
    float speedRandomness = 0;  // each particle's speed is speed * (1 +- this)
    float spreadAngle = 25;     // degrees from the forward axis; 180 emits every way
    float startSize = 0.2f;
    float endSize = 0.2f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float gravity = 0;  // in multiples of 9.81 units/s^2, pulling towards -y
    int maxParticles = 1000;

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
