#pragma once

#include "engine/math/math.hpp"

namespace engine {

// The light every lit surface gets whatever the lights, unshaded: a hemisphere, `ambient` from
// above blending into `groundAmbient` from below, so a body reads as round even in shadow.
struct SceneLighting {
    static Color ambient;        // on surfaces facing straight up
    static Color groundAmbient;  // on surfaces facing straight down; the same as `ambient` for a flat fill
};

}  // namespace engine
