#include "engine/render/light.hpp"

#include "engine/scene/world.hpp"

namespace engine {

Vector3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Main(const World& world) {
    for (Light* light : world.FindAll<Light>())
        if (light->Enabled()) return light;
    return nullptr;
}

}  // namespace engine
