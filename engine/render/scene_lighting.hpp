#pragma once

#include "engine/math/math.hpp"

namespace engine {

// The light every lit surface gets whatever its facing, on top of the directional light.
struct SceneLighting {
    static Color ambient;  // added to every lit surface, unshaded
};

}  // namespace engine
