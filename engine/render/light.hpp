#pragma once

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"

namespace engine {

class World;

// What a directional light does in the scene.
enum class LightRole {
    Key,  // the main light: diffuse and highlights
    Rim,  // a back light: brightens only the edges of surfaces that turn towards it, outlining
          // shapes against what is behind them
};

// A directional light, shining along its transform's forward axis. Only the first active one of
// each role lights the scene; the ambient light is in SceneLighting.
class Light : public Component {
  public:
    LightRole role = LightRole::Key;
    Color color = Color::White();
    float intensity = 1;

    Vector3 Direction() const;
    // The colour times the intensity.
    Color Radiance() const;
    // The first active, enabled light of that role; nullptr when none.
    static Light* Main(const World& world, LightRole role = LightRole::Key);
};

}  // namespace engine
