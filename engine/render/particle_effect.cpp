#include "engine/render/particle_effect.hpp"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "engine/scene/scene_object.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"

namespace engine {
namespace {

constexpr float kGravity = 9.81f;

float Ratio(const ParticleEffect::Particle& p) {
    return p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

template <class F>
void ParticleEffect::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleEffect* e : Owner().GetComponentsInChildren<ParticleEffect>()) f(*e);
}

void ParticleEffect::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) {
        if (e.emitting) return;
        e.emitting = true;
        e.cycleTime = 0;
        e.emitDebt = 0;
        e.particles.reserve(static_cast<size_t>(std::max(e.maxParticles, 0)));
        e.Emit(e.burst);
    });
}

void ParticleEffect::Stop(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) { e.emitting = false; });
}

void ParticleEffect::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleEffect& e) { e.particles.clear(); });
}

bool ParticleEffect::IsAlive(bool withChildren) const {
    if (emitting || !particles.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleEffect* e : Owner().GetComponentsInChildren<ParticleEffect>())
        if (e->emitting || !e->particles.empty()) return true;
    return false;
}

float ParticleEffect::SizeOf(const Particle& p) const {
    return math::Lerp(startSize, endSize, Ratio(p));
}

Color ParticleEffect::ColorOf(const Particle& p) const {
    const float t = Ratio(p);
    return {math::Lerp(startColor.r, endColor.r, t), math::Lerp(startColor.g, endColor.g, t),
            math::Lerp(startColor.b, endColor.b, t), math::Lerp(startColor.a, endColor.a, t)};
}

void ParticleEffect::Simulate(float dt) {
    if (dt <= 0) return;
    const Vector3 pull{0, -gravity * kGravity * dt, 0};
    for (size_t i = 0; i < particles.size();) {
        Particle& p = particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles.back();
            particles.pop_back();
            continue;
        }
        p.velocity += pull;
        p.position += p.velocity * dt;
        ++i;
    }
    if (!emitting) return;
    cycleTime += dt;
    emitDebt += emissionRate * dt;
    // The tolerance keeps 50 per second at 0.02 s frames from losing a particle to rounding.
    const int due = static_cast<int>(emitDebt + 1e-4f);
    emitDebt -= static_cast<float>(due);
    Emit(due);
    if (cycleTime >= duration) {
        if (!loop) {
            emitting = false;
        } else {
            cycleTime = duration > 0 ? std::fmod(cycleTime, duration) : 0;
            Emit(burst);
        }
    }
}

void ParticleEffect::Emit(int count) {
    const int room = std::max(maxParticles, 0) - ParticleCount();
    count = std::min(count, room);
    if (count <= 0) return;
    const Transform& t = GetTransform();
    const Vector3 origin = t.Position();
    const Quaternion rotation = t.Rotation();
    const float cosSpread = std::cos(glm::radians(std::clamp(spreadAngle, 0.0f, 180.0f)));
    for (int i = 0; i < count; ++i) {
        // Uniform over the cone's cap: cos(theta) uniform between cos(spread) and 1.
        const float cosTheta = Random::Range(cosSpread, 1.0f);
        const float sinTheta = std::sqrt(std::max(0.0f, 1 - cosTheta * cosTheta));
        const float phi = Random::Range(0.0f, glm::two_pi<float>());
        const Vector3 local{sinTheta * std::cos(phi), sinTheta * std::sin(phi), cosTheta};
        const float s = speed * (1 + Random::Range(-speedRandomness, speedRandomness));
        particles.push_back({origin, rotation * local * s, 0, lifetime});
    }
}

void ParticleEffect::OnEnabled() {
    if (playOnEnable) Play(false);
}

void ParticleEffect::OnDisabled() {
    emitting = false;
    particles.clear();
}

void ParticleEffect::OnLateFrame() {
    Simulate(Time::DeltaTime());
}

}  // namespace engine
