/*
 * Turns a ParticleLayer into a ParticleEffect component, on the given object or on a child made
 * for it, and returns the effect so that a caller can add another layer to its owner.
 */
#include "content/particle_layer.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"

namespace content {

engine::ParticleEffect& AddParticles(engine::World& world, engine::SceneObject& o,
                                     const ParticleLayer& layer) {
    engine::SceneObject* host = &o;
    if (layer.name) {
        host = &world.CreateObject(layer.name, &o.GetTransform());
        host->GetTransform().SetLocalPosition(layer.at);
        if (layer.euler != engine::Vector3(0)) host->GetTransform().SetLocalEulerAngles(layer.euler);
    }
    auto& effect = host->AddComponent<engine::ParticleEffect>();
    // Assigns the settings part of the effect alone; the look is set separately below.
    static_cast<engine::ParticleSettings&>(effect) = layer.tuning;
    effect.SetLook(layer.shape, layer.blend);
    return effect;
}

}  // namespace content
