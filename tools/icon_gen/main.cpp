// icon_gen: draws the game's icon into a hicolor icon theme folder, one PNG a size.
//
//   icon_gen THEME_DIR NAME SIZE...   writes THEME_DIR/<SIZE>x<SIZE>/apps/NAME.png
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/ui_sprites.hpp"
#include "engine/render/image_file.hpp"

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: icon_gen THEME_DIR NAME SIZE...\n");
        return 2;
    }
    const std::filesystem::path theme = argv[1];
    for (int i = 3; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "icon_gen: '%s' is not a size\n", argv[i]);
            return 2;
        }
        const std::shared_ptr<engine::Sprite> icon = content::GameIconSprite(size);
        const engine::Texture& picture = *icon->texture;
        // The texture's rows count from the bottom, a PNG's from the top.
        std::vector<uint8_t> rgba(picture.rgba.size());
        const size_t row = static_cast<size_t>(picture.width) * 4;
        for (int y = 0; y < picture.height; ++y)
            std::memcpy(&rgba[y * row], &picture.rgba[(picture.height - 1 - y) * row], row);
        const std::filesystem::path folder = theme / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        std::filesystem::create_directories(folder);
        if (!engine::ImageFile::WritePng((folder / (std::string(argv[2]) + ".png")).string(), picture.width,
                                         picture.height, rgba))
            return 1;
    }
    return 0;
}
