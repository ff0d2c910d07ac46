/*
 * Moves 8-bit RGBA pixels between picture files and memory through stb. Writing keeps the row
 * order it is given, while loading reverses it, so a loaded texture's bytes passed straight to
 * WritePng come out upside down.
 */
#include "engine/render/image_file.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstring>

#include "engine/log/log.hpp"

namespace engine {

bool ImageFile::WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // Each side is widened before multiplying, so the size isn't computed in int; a 2 by 2 picture
    // needs exactly 16 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Warning("picture '" + path + "' not written: the image is empty or the wrong size");
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Warning("picture '" + path + "' could not be written");
        return false;
    }
    return true;
}

std::shared_ptr<Texture> ImageFile::LoadTexture(const std::string& path) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb expand to RGBA whatever the file holds; channels receives the file's
    // own count.
    stbi_uc* pixels = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!pixels) {
        Log::Warning("picture '" + path +
                     "' cannot be read: " + (stbi_failure_reason() ? stbi_failure_reason() : "?"));
        return nullptr;
    }
    auto texture = std::make_shared<Texture>();
    texture->name = path;
    texture->width = w;
    texture->height = h;
    texture->rgba.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    const size_t row = static_cast<size_t>(w) * 4;
    // stb gives the top row first: with h = 3, row 0 lands in row 2.
    for (int y = 0; y < h; ++y)
        std::memcpy(&texture->rgba[static_cast<size_t>(h - 1 - y) * row],
                    pixels + static_cast<size_t>(y) * row, row);
    stbi_image_free(pixels);
    return texture;
}

}  // namespace engine
