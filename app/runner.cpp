#include "app/runner.hpp"

#include <SDL.h>
#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

#include "app/debug_controls.hpp"
#include "app/recorder.hpp"
#include "app/script.hpp"
#include "app/trace_file.hpp"
#include "app/window_replay.hpp"
#include "content/game_files.hpp"
#include "content/game_scene.hpp"
#include "engine/app/application.hpp"
#include "engine/app/quit_signal.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/log/log.hpp"
#include "engine/log/trace.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/font.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "engine/time/random.hpp"
#include "engine/ui/event_system.hpp"
#include "game/data_loader.hpp"
#include "overlay/hand_controller.hpp"
#include "overlay/hand_overlay.hpp"
#include "vocab/game_options.hpp"

namespace app {
namespace {

// Starting SDL's video and loading the GL driver are most of what opening a window costs, and they
// open no window. SDL's video start forks when it looks for a session bus and none is known (D-Bus
// then launches one through a child process); a child forked while another thread holds an
// allocator's lock waits for it forever. So video starts before any other thread of the game does,
// and only the driver, which forks nothing, loads while the game is built on another thread. The
// window's own start then only counts up SDL's references; these are handed back once it is gone.
class VideoWarmUp {
  public:
    // Call while the process has no other thread.
    VideoWarmUp() {
        // Set before SDL starts anything, as the window does: the frame loop handles the signals.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // With no display named, SDL's search for one only prints its own complaints early.
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) return;
        video = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    }
    void LoadDriver() {
        if (!video) return;
        // Without a display the window refuses to open; no driver is worth loading for it.
        const char* driver = SDL_GetCurrentVideoDriver();
        if (driver && std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0)
            glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    }
    ~VideoWarmUp() {
        if (glLoaded) SDL_GL_UnloadLibrary();
        if (video) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Leaves SDL's video and the driver to the process's exit. For a game that never opens its window:
    // Mesa's driver, unloaded without having made a context, loses a one-time allocation of its own.
    void Abandon() { video = glLoaded = false; }
    VideoWarmUp(const VideoWarmUp&) = delete;
    VideoWarmUp& operator=(const VideoWarmUp&) = delete;

  private:
    bool video = false;
    bool glLoaded = false;
};

// The data the game reads: --data's folder, else the one it was installed with.
std::filesystem::path GameData(const Options& options) {
    return options.dataDir.empty() ? content::DataFolder() : std::filesystem::path(options.dataDir);
}

// The content, the data and the scene, built into the world; the data's error when it does not load.
std::string BuildGame(engine::World& world, const Options& options) {
    ContentCatalog catalog = content::RegisterContent(world);
    DataLoadResult loaded = LoadGameAssets(GameData(options), catalog);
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

int RunHeadless(engine::World& world, const Options& options) {
    engine::QuitSignal::Install();
    auto going = [&world] { return !world.QuitRequested() && !engine::QuitSignal::Raised(); };
    ScriptPlayer* player = world.GetSystem<ScriptPlayer>();
    if (player && player->Recorded()) {
        // The recorded frames, each with its own step, as far as the limits allow.
        for (long i = 0; i < options.frames.value_or(LONG_MAX) && going(); ++i) {
            const std::optional<float> dt = player->NextFrame(world);
            if (!dt || (options.seconds && world.Clock().realTime + 1e-9 >= *options.seconds)) break;
            world.Frame(*dt);
        }
    } else {
        const float dt = options.fixedDt.value_or(1.0f / 60.0f);
        const auto framesFor = [dt](double seconds) { return static_cast<long>(seconds / dt + 0.5); };
        // With no limit a headless run plays its script out and lasts one second more, so what the last
        // line set off is seen; with no script it lasts three seconds. -1: until the script is played.
        long frames = options.frames.value_or(-1);
        if (frames < 0 && options.seconds) frames = framesFor(*options.seconds);
        if (frames < 0 && !player) frames = framesFor(3.0);
        for (long i = 0; (frames < 0 || i < frames) && going(); ++i) {
            world.Frame(dt);
            if (frames < 0 && player->Finished()) frames = i + 1 + framesFor(1.0);
        }
    }
    world.Quit();
    std::printf("boss-arena: ran %lu frames headless (%.3f s of game time, %d objects)\n",
                static_cast<unsigned long>(world.Clock().frameCount), world.Clock().gameTime,
                world.ObjectCount());
    return 0;
}

int RunWindowed(engine::World& world, const Options& options, engine::Application*& current) {
    engine::WindowSettings settings;
    settings.width = options.width;
    settings.height = options.height;
    // The game is a portrait phone's: a window of any other shape shows it in its middle.
    settings.screenAspect = 9.0f / 16.0f;
    engine::RunLimits limits{options.frames, options.seconds, options.fixedDt, options.screenshotPath};
    try {
        engine::Application application(world, settings);
        application.SetPauseOnFocusLoss(GameOptions::PauseOnFocusLoss);
        current = &application;
        ScriptPlayer* recording = world.GetSystem<ScriptPlayer>();
        const int code = recording && recording->Recorded()
                             ? WindowReplay(application, world, *recording).Run(limits)
                             : application.Run(limits);
        current = nullptr;
        return code;
    } catch (const engine::NoDisplayError& e) {
        current = nullptr;
        std::fprintf(stderr, "boss-arena: %s; run with --headless to play without one\n", e.what());
        return 2;
    } catch (const std::runtime_error& e) {
        current = nullptr;
        std::fprintf(stderr, "boss-arena: %s (try --headless)\n", e.what());
        return 1;
    }
}

// The game, from loading the preferences to tearing the world down.
int Play(const Options& options, Script script, TraceFile* trace, Recorder* recorder) {
    // First, before the sound device opens on a thread of its own; outlives the world, whose window
    // holds SDL's video while it is open.
    std::optional<VideoWarmUp> video;
    if (!options.headless) video.emplace();
    engine::PrefsStore prefs(options.prefsPath);
    engine::PrefsStore::SetCurrent(&prefs);
    prefs.onSet = [](std::string_view key, int value) {
        if (engine::Trace::Enabled()) engine::Trace::Emit("prefs", {{"key", key}, {"value", value}});
    };
    prefs.onSave = [] {
        if (engine::Trace::Enabled()) engine::Trace::Emit("save", nlohmann::json::object());
    };

    engine::World world;
    if (trace) world.AddSystem<TraceFile::FrameEnd>(*trace);
    engine::Random::Seed(*options.seed);
    engine::Screen::width = options.width;
    engine::Screen::height = options.height;

    // The script plays first in every frame, so what it injects is read in the same frame.
    engine::Application* application = nullptr;
    if (!script.commands.empty() || script.recording) {
        ScriptTargets targets;
        targets.touch = [&world](ScriptCommand::Touch phase, int finger, engine::Vector2 pixels) {
            world.GetOrAddSystem<engine::TouchInput>().Inject(phase, finger, pixels);
        };
        targets.click = [&world](const std::string& name) {
            return engine::EventSystem::Of(world).Click(name);
        };
        targets.screenshot = [&application](const std::string& path) {
            if (!application) {
                engine::Log::Warning("script: no screenshot in a headless run ('" + path + "')");
            } else if (application->Renderer().SaveScreenshot(path)) {
                engine::Log::Info("screenshot written to " + path);
            }
        };
        if (options.headless) {
            targets.resize = [](int width, int height) {
                engine::Screen::width = width;
                engine::Screen::height = height;
            };
        }
        if (recorder) targets.played = [recorder](const ScriptCommand& c) { recorder->Played(c); };
        world.AddSystem<ScriptPlayer>(std::move(script), std::move(targets));
    }
    world.GetOrAddSystem<engine::TouchInput>();
    if (recorder) {
        recorder->Start(world, {BOSS_ARENA_VERSION, *options.seed, DataDigest(GameData(options)), options.width,
                                options.height, options.hand, prefs.Values()});
    }
    world.AddSystem<engine::AudioSystem>(
        options.headless ? engine::AudioBackend::Null : engine::AudioBackend::Sdl, *options.seed);
    // The world is only the builder's until it is done; this thread meanwhile loads the GL driver.
    std::future<std::string> built =
        std::async(std::launch::async, [&world, &options] { return BuildGame(world, options); });
    if (video) video->LoadDriver();
    // A game whose data does not load does not start: it says why before any window opens.
    const std::string error = built.get();
    // What the builder freed stays in its own heap arena, at the peak the first frame reaches.
    malloc_trim(0);
    if (!error.empty()) {
        std::fprintf(stderr, "boss-arena: %s\n", error.c_str());
        engine::PrefsStore::SetCurrent(nullptr);
        if (video) video->Abandon();
        return 2;
    }

    const int code =
        options.headless ? RunHeadless(world, options) : RunWindowed(world, options, application);
    engine::PrefsStore::SetCurrent(nullptr);
    return code;
}

// The installed folders the game cannot start without, as the one line that names the one missing.
std::string MissingGameFiles(const Options& options) {
    std::error_code ec;
    const std::filesystem::path data = content::DataFolder(), sounds = content::GeneratedSoundFolder();
    if (options.dataDir.empty() && !std::filesystem::is_directory(data, ec))
        return "no game data in '" + data.string() +
               "' (looked for beside the game's executable; --data DIR reads it from DIR)";
    if (!std::filesystem::is_directory(sounds, ec))
        return "no sounds in '" + sounds.string() + "' (looked for beside the game's executable)";
    return {};
}

// A private folder for the preferences a recording replays on, so the player's own are left alone.
class ReplayPrefs {
  public:
    explicit ReplayPrefs(const Recording& recording) {
        std::string folder = (std::filesystem::temp_directory_path() / "boss-arena-replay-XXXXXX").string();
        if (!::mkdtemp(folder.data())) throw std::runtime_error("cannot make a folder for the replay's preferences");
        dir = folder;
        std::ofstream(dir / "prefs.json") << nlohmann::json(recording.prefs).dump();
    }
    ~ReplayPrefs() {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    ReplayPrefs(const ReplayPrefs&) = delete;
    ReplayPrefs& operator=(const ReplayPrefs&) = delete;
    std::string Path() const { return (dir / "prefs.json").string(); }

  private:
    std::filesystem::path dir;
};

// Why a recording would not replay here; empty when it would.
std::string Mismatch(const Options& options, const Recording& recording) {
    const std::string file = "'" + options.scriptPath + "'";
    if (recording.version != BOSS_ARENA_VERSION)
        return file + " was recorded by version " + recording.version + ", this is " + BOSS_ARENA_VERSION;
    const std::string digest = DataDigest(GameData(options));
    if (recording.data != digest)
        return file + " was recorded on other data (digest " + recording.data + ", this data's " + digest + ")";
    return {};
}

}  // namespace

int Run(const Options& options) {
    engine::Log::SetVerbose(options.verbose);
    if (const std::string missing = MissingGameFiles(options); !missing.empty()) {
        std::fprintf(stderr, "boss-arena: %s\n", missing.c_str());
        return 2;
    }
    if (options.makePrefsFolder) {
        const auto folder = std::filesystem::path(options.prefsPath).parent_path();
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        engine::Log::Warning(ec ? "--prefs: cannot make the folder '" + folder.string() + "': " + ec.message()
                                : "--prefs: made the folder '" + folder.string() + "', which did not exist");
    }
    Script script;
    std::unique_ptr<TraceFile> trace;
    std::unique_ptr<Recorder> recorder;
    std::optional<ReplayPrefs> replayPrefs;
    Options session = options;
    try {
        if (!options.scriptPath.empty()) script = LoadScript(options.scriptPath);
        if (const auto& recording = script.recording) {
            if (const std::string why = Mismatch(options, *recording); !why.empty()) {
                if (!options.force) {
                    std::fprintf(stderr, "boss-arena: %s (--force replays it anyway)\n", why.c_str());
                    return 2;
                }
                std::fprintf(stderr, "boss-arena: %s; replaying it as --force asks\n", why.c_str());
            }
            // The session as it was: its seed, screen, hand and preferences; a window shows the fingers.
            session.seed = recording->seed;
            session.width = recording->width;
            session.height = recording->height;
            session.hand = recording->hand || !options.headless;
            session.prefsPath = replayPrefs.emplace(*recording).Path();
        }
        if (!options.tracePath.empty()) trace = std::make_unique<TraceFile>(options.tracePath);
        if (!options.recordPath.empty()) recorder = std::make_unique<Recorder>(options.recordPath);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "boss-arena: %s\n", e.message.c_str());
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "boss-arena: %s\n", e.what());
        return 2;
    }
    // A game played live draws its own seed, which a recording keeps; a scripted or headless run is
    // the same run every time.
    if (!session.seed) {
        std::random_device device;
        const bool live = !options.headless && options.scriptPath.empty();
        session.seed = live ? (static_cast<unsigned long long>(device()) << 32) | device() : 0;
    }

    int code = Play(session, std::move(script), trace.get(), recorder.get());
    // Checked once the world is gone, so what its teardown logs is written (or fails) too.
    if (trace) trace->Flush();
    if (((trace && trace->Failed()) || (recorder && recorder->Failed())) && code == 0) code = 1;
    return code;
}

}  // namespace app
