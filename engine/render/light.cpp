/*
 * Finds the light for a role by searching the world on each call, and derives direction and
 * radiance from its current values.
 */
#include "engine/render/light.hpp"

#include "engine/scene/world.hpp"

namespace engine {

Vector3 Light::Direction() const {
    return GetTransform().Forward();
}

Color Light::Radiance() const {
    return {color.r * intensity, color.g * intensity, color.b * intensity, 1};
}

Light* Light::Main(const World& world, LightRole role) {
    return world.FindFirst<Light>([role](const Light& l) { return l.Enabled() && l.role == role; });
}

}  // namespace engine
