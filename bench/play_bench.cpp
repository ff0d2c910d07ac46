// The whole game windowed at 540 x 960 under Xvfb (Mesa llvmpipe), a weapon held on the boss with
// its projectiles, effects and particles alive, against the least a frame of the same window can
// be: clearing and presenting it. Each weapon is held alone, and the heaviest three by the work of a
// frame (the flame, the rockets and the bees) are held in turn. Frames run at a fixed 1/60 s of game
// time, so every run plays the same game; the boss has health enough not to fall. Without a display
// the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/game_files.hpp"
#include "content/game_scene.hpp"
#include "engine/app/application.hpp"
#include "engine/app/window.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "engine/time/random.hpp"
#include "engine/ui/event_system.hpp"
#include "game/data_loader.hpp"
#include "support/ratio_report.hpp"
#include "support/under_xvfb.hpp"
#include "vocab/game_enums.hpp"
#include "weapons/weapon_manager.hpp"

namespace {

constexpr int kWidth = 540, kHeight = 960;
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 600;  // ten seconds of play
constexpr int kWarmUpFrames = 120;    // the level loads and the first volleys fill the arena
constexpr int32_t kBossHp = 1000000;  // the boss stands through every run

// CPU time of every thread of the process, the GL driver's drawing threads among them: a frame's
// whole work, less swayed than its wall time by what else the machine runs.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counters shared by the game and its peer, from the CPU time the measured frames took.
void CountFrames(benchmark::State& state, double cpuSeconds) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["all_threads_cpu_ms"] = cpuSeconds * 1e3 / static_cast<double>(state.iterations());
}

struct Weapon {
    const char* group;   // the bar's group button, GroupItem_<group>
    const char* weapon;  // and the weapon's, WeaponItem_<weapon>
};

// The game as the runner builds it, with silent sound, in its window; a finger held on the boss.
class Play {
  public:
    Play()
        : prefsPath(std::filesystem::temp_directory_path() /
                    ("boss_arena_play_bench_" + std::to_string(getpid()) + ".json")),
          prefs(prefsPath.string()) {
        engine::PrefsStore::SetCurrent(&prefs);
        engine::Random::Seed(1);
        engine::Screen::width = kWidth;
        engine::Screen::height = kHeight;
        world.GetOrAddSystem<engine::TouchInput>();
        world.AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        ContentCatalog catalog = content::RegisterContent(world);
        DataLoadResult loaded = LoadGameAssets(content::DataFolder(), catalog);
        if (!loaded.assets) {
            error = loaded.error;
            return;
        }
        for (auto& level : loaded.assets->gameData->levelDatas)
            for (auto& hp : level->BossHp) hp = kBossHp;
        scene = content::BuildGameScene(world, catalog, *loaded.assets);
        application.emplace(world, bench_support::UnpacedWindow(kWidth, kHeight));
    }
    ~Play() {
        application.reset();
        world.Quit();
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove(prefsPath);
    }

    // False when the bar has no such button or the weapon is not held after pressing it.
    bool Select(const Weapon& w) {
        engine::EventSystem& events = engine::EventSystem::Of(world);
        const std::optional<WeaponType> type = EnumFromName<WeaponType>(w.weapon);
        return type && events.Click(std::string("GroupItem_") + w.group) &&
               events.Click(std::string("WeaponItem_") + w.weapon) &&
               scene.weaponManager->weapon == scene.weaponManager->weapons.at(static_cast<size_t>(*type) - 1);
    }
    void Press() { Finger(engine::TouchPhase::Down); }
    void Release() { Finger(engine::TouchPhase::Up); }

    // One frame, the finger following the boss's chest, finished on the GPU.
    void Frame() {
        Finger(engine::TouchPhase::Move);
        application->Frame(kFrame);
        glFinish();
    }

    void Count(benchmark::State& state) {
        const auto& frame = application->Renderer().LastFrame();
        state.counters["objects"] = world.ObjectCount();
        state.counters["meshes"] = static_cast<double>(frame.meshes.size());
        state.counters["particles"] = static_cast<double>(frame.vertices.size() / 4);
        state.counters["draw_calls"] = application->Renderer().LastStats().drawCalls;
    }

    std::string error;

  private:
    void Finger(engine::TouchPhase phase) {
        const engine::Camera* camera = engine::Camera::Main(world);
        if (!camera || !scene.arena.boss.root) return;
        const engine::Vector3 at = camera->WorldToScreenPoint(scene.arena.boss.Bone("Chest").Position());
        if (phase != engine::TouchPhase::Move || held)
            world.GetOrAddSystem<engine::TouchInput>().Inject(phase, 0, {at.x, at.y});
        if (phase != engine::TouchPhase::Move) held = phase == engine::TouchPhase::Down;
    }

    engine::LogCapture quiet;  // the game's log lines would bury the report
    std::filesystem::path prefsPath;
    engine::PrefsStore prefs;
    engine::World world;
    content::GameScene scene;
    std::optional<engine::Application> application;
    bool held = false;
};

// Frames with the given weapons held in turn, each for an equal share of the measured frames.
void HoldInTurn(benchmark::State& state, const std::vector<Weapon>& weapons) {
    Play play;
    if (!play.error.empty()) {
        state.SkipWithError(play.error.c_str());
        return;
    }
    for (int i = 0; i < 4; ++i) play.Frame();  // the level loads
    if (!play.Select(weapons.front())) {
        state.SkipWithError("the weapon was not taken up");
        return;
    }
    play.Press();
    for (int i = 0; i < kWarmUpFrames; ++i) play.Frame();
    const int share = kMeasuredFrames / static_cast<int>(weapons.size());
    int frame = 0;
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        if (frame > 0 && frame % share == 0 && frame / share < static_cast<int>(weapons.size())) {
            play.Release();
            if (!play.Select(weapons[static_cast<size_t>(frame / share)])) {
                state.SkipWithError("the next weapon was not taken up");
                break;
            }
            play.Press();
        }
        play.Frame();
        ++frame;
    }
    CountFrames(state, ProcessCpuSeconds() - cpuStart);
    play.Count(state);
}

void BM_PlayHeld(benchmark::State& state, Weapon weapon) {
    HoldInTurn(state, {weapon});
}
#define PLAY_BENCH(...) __VA_ARGS__->Iterations(kMeasuredFrames)->UseRealTime()->Unit(benchmark::kMillisecond)
PLAY_BENCH(BENCHMARK_CAPTURE(BM_PlayHeld, Ak, Weapon{"Bullet", "Ak"}));
PLAY_BENCH(BENCHMARK_CAPTURE(BM_PlayHeld, Pistol, Weapon{"Bullet", "Pistol"}));
PLAY_BENCH(BENCHMARK_CAPTURE(BM_PlayHeld, Fire, Weapon{"Brush", "Fire"}));
PLAY_BENCH(BENCHMARK_CAPTURE(BM_PlayHeld, Electric, Weapon{"Brush", "Electric"}));
PLAY_BENCH(BENCHMARK_CAPTURE(BM_PlayHeld, Rocket, Weapon{"Chair", "Rocket"}));
PLAY_BENCH(BENCHMARK_CAPTURE(BM_PlayHeld, Bee, Weapon{"Clown", "Bee"}));
PLAY_BENCH(BENCHMARK_CAPTURE(BM_PlayHeld, VampireTeeth, Weapon{"Clown", "VampireTeeth"}));
PLAY_BENCH(BENCHMARK_CAPTURE(BM_PlayHeld, WaterMelon, Weapon{"Shuriken", "WaterMelon"}));

void BM_PlayHeavyMix(benchmark::State& state) {
    HoldInTurn(state, {{"Brush", "Fire"}, {"Chair", "Rocket"}, {"Clown", "Bee"}});
}
PLAY_BENCH(BENCHMARK(BM_PlayHeavyMix));

// The peer: the same window, each frame only cleared and presented.
void BM_PlayWindowClearAndSwapPeer(benchmark::State& state) {
    engine::Window window(bench_support::UnpacedWindow(kWidth, kHeight));
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
        glClearColor(0.2f, 0.3f, 0.5f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        window.Swap();
        glFinish();
    }
    CountFrames(state, ProcessCpuSeconds() - cpuStart);
}
PLAY_BENCH(BENCHMARK(BM_PlayWindowClearAndSwapPeer));

}  // namespace

int main(int argc, char** argv) {
    if (bench_support::RunAgainUnderXvfb(argc, argv) != 0) return 1;
    const std::string peer = "BM_PlayWindowClearAndSwapPeer/iterations:600/real_time";
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* name : {"BM_PlayHeld/Ak", "BM_PlayHeld/Pistol", "BM_PlayHeld/Fire",
                             "BM_PlayHeld/Electric", "BM_PlayHeld/Rocket", "BM_PlayHeld/Bee",
                             "BM_PlayHeld/VampireTeeth", "BM_PlayHeld/WaterMelon", "BM_PlayHeavyMix"})
        pairs.emplace_back(std::string(name) + "/iterations:600/real_time", peer);
    return bench_support::RunWithRatios(argc, argv, pairs);
}
