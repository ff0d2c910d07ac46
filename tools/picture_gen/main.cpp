// Paints every picture the game paints in code into the folder given, as the game reads them back:
// builds the game's content and scene from the data folder given, headless, once.
#include <cstdio>
#include <exception>

#include "content/game_scene.hpp"
#include "content/painted.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"
#include "game/data_loader.hpp"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_gen OUTPUT_FOLDER DATA_FOLDER\n");
        return 2;
    }
    try {
        content::PaintPicturesInto(argv[1]);
        engine::Log::SetStderrEnabled(false);
        engine::World world;
        world.AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        ContentCatalog catalog = content::RegisterContent(world);
        const DataLoadResult loaded = LoadGameAssets(argv[2], catalog);
        if (!loaded.assets) {
            std::fprintf(stderr, "picture_gen: %s\n", loaded.error.c_str());
            return 1;
        }
        content::BuildGameScene(world, catalog, *loaded.assets);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "picture_gen: %s\n", e.what());
        return 1;
    }
    return 0;
}
