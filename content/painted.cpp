/*
 * Hands out named pictures as RGBA textures, loaded from a raw file or filled by a paint callback.
 * Two folder settings shared by the functions choose the way: while writeFolder is set, each
 * picture is painted and saved; otherwise the file is tried first and painting is the fallback.
 * Name and size make up the file name, so a picture of another size is simply not found.
 */
#include "content/painted.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "content/game_files.hpp"

namespace content {
namespace {

// Painting writes into it; reading reads the other.
std::optional<std::filesystem::path> writeFolder;
std::optional<std::filesystem::path> readFolder;

std::filesystem::path PictureFile(const std::filesystem::path& folder, const std::string& name, int width,
                                  int height) {
    return folder / (name + "-" + std::to_string(width) + "x" + std::to_string(height) + ".rgba");
}

// The whole file into `rgba` when it is exactly that long.
bool Read(const std::filesystem::path& file, std::vector<uint8_t>& rgba) {
    // With the error code a missing file gives false here, not an exception.
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) != rgba.size() || ec) return false;
    std::ifstream in(file, std::ios::binary);
    return static_cast<bool>(
        in.read(reinterpret_cast<char*>(rgba.data()), static_cast<std::streamsize>(rgba.size())));
}

}  // namespace

std::shared_ptr<engine::Texture> Painted(const std::string& name, int width, int height,
                                         const std::function<void(engine::Texture&)>& paint) {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    if (writeFolder) {
        paint(*texture);
        const std::filesystem::path file = PictureFile(*writeFolder, name, width, height);
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(texture->rgba.data()),
                  static_cast<std::streamsize>(texture->rgba.size()));
        // Flushing first brings a failed open or a full disk to light before the texture is
        // returned.
        if (!out.flush()) throw std::runtime_error("cannot write " + file.string());
        return texture;
    }
    static const std::filesystem::path installed = GameFilesFolder() / "pictures";
    if (!Read(PictureFile(readFolder ? *readFolder : installed, name, width, height), texture->rgba)) {
        // A read that broke off may have left bytes behind, and `paint` expects zeroed ones.
        std::fill(texture->rgba.begin(), texture->rgba.end(), uint8_t{0});
        paint(*texture);
    }
    return texture;
}

void PaintPicturesInto(std::filesystem::path folder) {
    std::filesystem::create_directories(folder);
    writeFolder = std::move(folder);
}

void ReadPicturesFrom(std::filesystem::path folder) {
    // Painted looks at writeFolder first, so it must be empty for `folder` to count.
    writeFolder.reset();
    readFolder = std::move(folder);
}

}  // namespace content
