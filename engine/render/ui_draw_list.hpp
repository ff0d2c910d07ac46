#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// What the UI hands the renderer each frame: triangles in screen pixels (origin bottom left),
// drawn in list order over the 3D scene.
struct UiVertex {
    Vector2 position;
    Vector2 uv;
    Color color;
};

struct UiDrawItem {
    std::shared_ptr<Texture> texture;  // null: plain colour
    std::vector<UiVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
    bool hasClip = false;
    Rect clip;  // screen pixels
};

using UiDrawList = std::vector<UiDrawItem>;

}  // namespace engine
