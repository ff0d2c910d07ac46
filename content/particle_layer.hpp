#pragma once

#include "engine/math/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/particle_settings.hpp"

namespace engine {
class SceneObject;
class World;
}  // namespace engine

namespace content {

// One particle effect of a model or template built in code, as data: the object it sits on, the
// picture and blend it is drawn with, and how it emits, flies and looks.
struct ParticleLayer {
    const char* name = nullptr;  // a child made for it; none: the object it is added to
    engine::Vector3 at{0};       // the child's local position
    engine::Vector3 euler{0};    // and its local angles
    engine::ParticleShape shape = engine::ParticleShape::Dot;
    engine::BlendMode blend = engine::BlendMode::Transparent;
    engine::ParticleSettings tuning;
};

// Adds the layer's effect to `o`, or to a new child of it when the layer is named.
engine::ParticleEffect& AddParticles(engine::World& world, engine::SceneObject& o,
                                     const ParticleLayer& layer);

}  // namespace content
