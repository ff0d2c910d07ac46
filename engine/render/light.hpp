#pragma once

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class World;

// The scene's directional light, shining along its transform's forward axis. Only the first
// active one lights the scene; the ambient light is in SceneLighting.
class Light : public Component {
  public:
    Color color = Color::White();
    float intensity = 1;

    Vector3 Direction() const;
    // The first active, enabled light; nullptr when none.
    static Light* Main(const World& world);
};

}  // namespace engine
