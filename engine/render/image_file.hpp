#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.hpp"

namespace engine {

// Reading and writing pictures. Failures log a warning naming the file and return false or null.
class ImageFile {
  public:
    // `rgba` is width * height * 4 bytes, first row at the top.
    static bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
    // Any format stb_image reads (PNG, JPEG, BMP, TGA ...), as RGBA with the first row at the bottom.
    static std::shared_ptr<Texture> LoadTexture(const std::string& path);
};

}  // namespace engine
