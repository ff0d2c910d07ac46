/*
 * Makes a world playable in two stages. PrepareWorld comes first and settles the seed, screen
 * size, input and sound; BuildGame then registers the content, loads the data and builds the
 * scene. ReplayPrefs gives a replay a temporary preference file that lasts as long as the object.
 */
#include "app/game_world.hpp"

#include <stdlib.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>

#include "app/debug_controls.hpp"
#include "app/recorder.hpp"
#include "content/game_files.hpp"
#include "content/game_scene.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/font.hpp"
#include "engine/screen/screen.hpp"
#include "engine/time/random.hpp"
#include "engine/ui/event_system.hpp"
#include "game/data_loader.hpp"
#include "overlay/hand_controller.hpp"
#include "overlay/hand_overlay.hpp"

namespace app {

std::filesystem::path GameData(const Options& options) {
    return options.dataDir.empty() ? content::DataFolder() : std::filesystem::path(options.dataDir);
}

void PrepareWorld(engine::World& world, const Options& options, Script script, ScriptTargets targets,
                  Recorder* recorder) {
    // The seed must have been chosen by now: dereferencing an empty optional is undefined.
    engine::Random::Seed(*options.seed);
    engine::Screen::width = options.width;
    engine::Screen::height = options.height;
    // A recording gets a player even if it holds no commands; KillReplay::Play relies on this when
    // it fetches the player without a test.
    if (!script.commands.empty() || script.recording) {
        targets.touch = [&world](ScriptCommand::Touch phase, int finger, engine::Vector2 pixels) {
            world.GetOrAddSystem<engine::TouchInput>().Inject(phase, finger, pixels);
        };
        targets.click = [&world](const std::string& name) {
            return engine::EventSystem::Of(world).Click(name);
        };
        if (recorder) targets.played = [recorder](const ScriptCommand& c) { recorder->Played(c); };
        world.AddSystem<ScriptPlayer>(std::move(script), std::move(targets));
    }
    world.GetOrAddSystem<engine::TouchInput>();
    if (recorder) {
        recorder->Start(world,
                        {BOSS_ARENA_VERSION, *options.seed, DataDigest(GameData(options)), options.width,
                         options.height, options.hand, engine::PrefsStore::Current().Values()});
    }
    world.AddSystem<engine::AudioSystem>(
        options.headless ? engine::AudioBackend::Null : engine::AudioBackend::Sdl, *options.seed);
}

std::string BuildGame(engine::World& world, const Options& options) {
    ContentCatalog catalog = content::RegisterContent(world);
    DataLoadResult loaded = LoadGameAssets(GameData(options), catalog);
    // An empty string means success, so a failed load returns its message before a scene is built.
    if (!loaded.assets) return loaded.error;
    AddDebugControls(content::BuildGameScene(world, catalog, *loaded.assets));
    if (options.hand) {
        HandController::isShowHand = true;
        BuildHandOverlay(world);
    }
    // Baked here rather than by the first text drawn, on the main thread.
    if (!options.headless) engine::Font::Default();
    return {};
}

ReplayPrefs::ReplayPrefs(const Recording& recording) {
    std::string folder = (std::filesystem::temp_directory_path() / "boss-arena-replay-XXXXXX").string();
    // mkdtemp writes the unique name over the X's in place, so dir is taken from folder only
    // afterwards.
    if (!::mkdtemp(folder.data()))
        throw std::runtime_error("cannot make a folder for the replay's preferences");
    dir = folder;
    // The stream is a temporary and closes at the end of the statement, so the file is written out
    // before a store opens it.
    std::ofstream(dir / "prefs.json") << nlohmann::json(recording.prefs).dump();
}

ReplayPrefs::~ReplayPrefs() {
    std::error_code ec;
    // A failed removal is reported in ec and ignored, since an exception must not leave a
    // destructor.
    std::filesystem::remove_all(dir, ec);
}

}  // namespace app
