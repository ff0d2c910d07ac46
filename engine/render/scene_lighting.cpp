/*
 * Starts both ambient colours equal, which gives a flat fill.
 */
#include "engine/render/scene_lighting.hpp"

namespace engine {

Color SceneLighting::ambient{0.35f, 0.37f, 0.42f, 1};
Color SceneLighting::groundAmbient{0.35f, 0.37f, 0.42f, 1};

}  // namespace engine
