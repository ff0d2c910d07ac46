#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/math.hpp"

namespace engine {

// An RGBA8 image in memory. The GL back end uploads it on first use and keeps its id here;
// bump `version` after changing the pixels so the upload is redone.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, first row at the bottom
    uint32_t version = 0;
    uint32_t gpuId = 0;  // owned by the GL back end; 0 until uploaded
};

// A rectangle of a texture, as UI images and sprite renderers show it.
struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                  // in texture pixels
    Vector2 pivot{0.5f, 0.5f};  // fraction of the rect
    float pixelsPerUnit = 100;  // for sprites drawn in the 3D scene
};

}  // namespace engine
