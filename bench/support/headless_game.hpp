#pragma once

// The whole game as the headless runner has it, for benchmarks of its frames: the arena, the boss,
// the rifle, the managers and the interface built from the shipped data, its own preference file, a
// portrait 540 x 960 screen, touch input nobody touches and the null mixer.

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "content/game_files.hpp"
#include "content/game_scene.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "game/data_loader.hpp"

namespace bench_support {

class Game {
  public:
    static constexpr float kFrame = 1.0f / 60.0f;

    Game()
        : prefsFile(std::filesystem::temp_directory_path() /
                    ("boss_arena_bench_game_" + std::to_string(::getpid()) + ".json")) {
        std::filesystem::remove(prefsFile);
        prefs = std::make_unique<engine::PrefsStore>(prefsFile);
        engine::PrefsStore::SetCurrent(prefs.get());
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        world = std::make_unique<engine::World>();
        world->GetOrAddSystem<engine::TouchInput>();
        world->AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        catalog = content::RegisterContent(*world);
        DataLoadResult loaded = LoadGameAssets(content::DataFolder(), catalog);
        if (!loaded.assets) throw std::runtime_error("the game data does not load: " + loaded.error);
        assets = *loaded.assets;
        scene = content::BuildGameScene(*world, catalog, assets);
    }
    ~Game() {
        world.reset();
        engine::PrefsStore::SetCurrent(nullptr);
        prefs.reset();
        std::filesystem::remove(prefsFile);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::World& World() { return *world; }
    // One whole frame of 1/60 s.
    void Frame() { world->Frame(kFrame); }

  private:
    std::filesystem::path prefsFile;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::World> world;
    ContentCatalog catalog;
    GameAssets assets;
    content::GameScene scene;
};

}  // namespace bench_support
