#include "engine/render/light.hpp"

#include "engine/scene/world.hpp"

namespace engine {

Vector3 Light::Direction() const {
    return GetTransform().Forward();
}

Light* Light::Main(const World& world) {
    return world.FindFirst<Light>([](const Light& l) { return l.Enabled(); });
}

}  // namespace engine
