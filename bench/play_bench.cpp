// The whole game windowed under Xvfb (Mesa llvmpipe, held to four threads unless LP_NUM_THREADS says
// otherwise, the stand-in for a weak device), a weapon held on the boss with its projectiles, effects
// and particles alive, against the least a frame of the same window can be: clearing and presenting
// it. Each weapon is held alone at 540 x 960, and the heaviest three by the work of a frame (the
// flame, the rockets and the bees) are held in turn at 540 x 960 and at 1080 x 1920. A frame's time
// is the CPU time of every thread of the process (the driver's drawing threads among them), unpaced;
// paced at 60 fps at 1080 x 1920, a frame's time is from its start to the slot it is shown in, so a
// frame that misses its slot counts a dropped frame and the time of the slots it lost. Frames run at
// a fixed 1/60 s of game time, so every run plays the same game; the boss has health enough not to
// fall. Without a display the program runs itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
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

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kMeasuredFrames = 300;  // five seconds of play
constexpr int kRepetitions = 3;
constexpr int kWarmUpFrames = 120;    // the level loads and the first volleys fill the arena
constexpr int32_t kBossHp = 1000000;  // the boss stands through every run

// CPU time of every thread of the process, the GL driver's drawing threads among them: a frame's
// whole work, less swayed than its wall time by what else the machine runs.
double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counters shared by the game and its peer.
void CountFrames(benchmark::State& state) {
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

// How each frame's time is taken: the CPU time of its work, or paced at 60 fps, the wall time from its
// start to the slot it is shown in.
class FrameClock {
  public:
    explicit FrameClock(bool paced) : paced(paced) {}
    template <class Work>
    void Frame(benchmark::State& state, Work&& work) {
        if (!paced) {
            const double start = ProcessCpuSeconds();
            work();
            state.SetIterationTime(ProcessCpuSeconds() - start);
            return;
        }
        using Clock = std::chrono::steady_clock;
        const Clock::time_point start = Clock::now();
        if (slot == Clock::time_point{}) slot = start;
        work();
        slot += kSlot;
        for (const Clock::time_point done = Clock::now(); done > slot; slot += kSlot) ++dropped;
        std::this_thread::sleep_until(slot);
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    void Count(benchmark::State& state) const {
        if (paced) state.counters["dropped_frames"] = static_cast<double>(dropped);
    }

  private:
    static constexpr std::chrono::nanoseconds kSlot{16'666'667};
    bool paced;
    std::chrono::steady_clock::time_point slot{};
    long dropped = 0;
};

struct Weapon {
    const char* group;   // the bar's group button, GroupItem_<group>
    const char* weapon;  // and the weapon's, WeaponItem_<weapon>
};

// The game as the runner builds it, with silent sound, in its window; a finger held on the boss.
class Play {
  public:
    Play(int width, int height)
        : prefsPath(std::filesystem::temp_directory_path() /
                    ("boss_arena_play_bench_" + std::to_string(getpid()) + ".json")),
          prefs(prefsPath.string()) {
        engine::PrefsStore::SetCurrent(&prefs);
        engine::Random::Seed(1);
        engine::Screen::width = width;
        engine::Screen::height = height;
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
        application.emplace(world, bench_support::UnpacedWindow(width, height));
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
        state.counters["scene_scale"] = application->Renderer().SceneScale();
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

// Frames with the given weapons held in turn, each for an equal share of the measured frames, in a
// window of the benchmark's size (arguments 0 and 1).
void HoldInTurn(benchmark::State& state, const std::vector<Weapon>& weapons, bool paced = false) {
    Play play(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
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
    FrameClock clock(paced);
    for (auto _ : state) {
        if (frame > 0 && frame % share == 0 && frame / share < static_cast<int>(weapons.size())) {
            play.Release();
            if (!play.Select(weapons[static_cast<size_t>(frame / share)])) {
                state.SkipWithError("the next weapon was not taken up");
                break;
            }
            play.Press();
        }
        clock.Frame(state, [&] { play.Frame(); });
        ++frame;
    }
    CountFrames(state);
    clock.Count(state);
    play.Count(state);
}

const std::vector<Weapon> kHeavyMix{{"Brush", "Fire"}, {"Chair", "Rocket"}, {"Clown", "Bee"}};

void BM_PlayHeld(benchmark::State& state, Weapon weapon) {
    HoldInTurn(state, {weapon});
}
void BM_PlayHeavyMix(benchmark::State& state) {
    HoldInTurn(state, kHeavyMix);
}
void BM_PlayHeavyMixPaced(benchmark::State& state) {
    HoldInTurn(state, kHeavyMix, true);
}

// The peer: the same window, each frame only cleared and presented.
void ClearAndSwap(benchmark::State& state, bool paced) {
    engine::Window window(
        bench_support::UnpacedWindow(static_cast<int>(state.range(0)), static_cast<int>(state.range(1))));
    FrameClock clock(paced);
    for (auto _ : state) {
        clock.Frame(state, [&] {
            glClearColor(0.2f, 0.3f, 0.5f, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            window.Swap();
            glFinish();
        });
    }
    CountFrames(state);
    clock.Count(state);
}
void BM_PlayWindowClearAndSwapPeer(benchmark::State& state) {
    ClearAndSwap(state, false);
}
void BM_PlayWindowClearAndSwapPacedPeer(benchmark::State& state) {
    ClearAndSwap(state, true);
}

void Small(benchmark::internal::Benchmark* b) {
    b->Args({540, 960});
}
void BothSizes(benchmark::internal::Benchmark* b) {
    b->Args({540, 960})->Args({1080, 1920});
}
void Large(benchmark::internal::Benchmark* b) {
    b->Args({1080, 1920});
}
#define PLAY_BENCH(sizes, ...)        \
    __VA_ARGS__->Apply(sizes)         \
        ->Iterations(kMeasuredFrames) \
        ->Repetitions(kRepetitions)   \
        ->UseManualTime()             \
        ->Unit(benchmark::kMillisecond)
PLAY_BENCH(Small, BENCHMARK_CAPTURE(BM_PlayHeld, Ak, Weapon{"Bullet", "Ak"}));
PLAY_BENCH(Small, BENCHMARK_CAPTURE(BM_PlayHeld, Pistol, Weapon{"Bullet", "Pistol"}));
PLAY_BENCH(Small, BENCHMARK_CAPTURE(BM_PlayHeld, Fire, Weapon{"Brush", "Fire"}));
PLAY_BENCH(Small, BENCHMARK_CAPTURE(BM_PlayHeld, Electric, Weapon{"Brush", "Electric"}));
PLAY_BENCH(Small, BENCHMARK_CAPTURE(BM_PlayHeld, Rocket, Weapon{"Chair", "Rocket"}));
PLAY_BENCH(Small, BENCHMARK_CAPTURE(BM_PlayHeld, Bee, Weapon{"Clown", "Bee"}));
PLAY_BENCH(Small, BENCHMARK_CAPTURE(BM_PlayHeld, VampireTeeth, Weapon{"Clown", "VampireTeeth"}));
PLAY_BENCH(Small, BENCHMARK_CAPTURE(BM_PlayHeld, WaterMelon, Weapon{"Shuriken", "WaterMelon"}));
PLAY_BENCH(BothSizes, BENCHMARK(BM_PlayHeavyMix));
PLAY_BENCH(BothSizes, BENCHMARK(BM_PlayWindowClearAndSwapPeer));
PLAY_BENCH(Large, BENCHMARK(BM_PlayHeavyMixPaced));
PLAY_BENCH(Large, BENCHMARK(BM_PlayWindowClearAndSwapPacedPeer));

}  // namespace

int main(int argc, char** argv) {
    // Set before the driver starts, and kept by the run under xvfb-run.
    setenv("LP_NUM_THREADS", "4", 0);
    if (bench_support::RunAgainUnderXvfb(argc, argv) != 0) return 1;
    const std::string run = "/iterations:" + std::to_string(kMeasuredFrames) +
                            "/repeats:" + std::to_string(kRepetitions) + "/manual_time";
    const std::string small = "/540/960" + run, large = "/1080/1920" + run;
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* name : {"BM_PlayHeld/Ak", "BM_PlayHeld/Pistol", "BM_PlayHeld/Fire",
                             "BM_PlayHeld/Electric", "BM_PlayHeld/Rocket", "BM_PlayHeld/Bee",
                             "BM_PlayHeld/VampireTeeth", "BM_PlayHeld/WaterMelon", "BM_PlayHeavyMix"})
        pairs.emplace_back(name + small, "BM_PlayWindowClearAndSwapPeer" + small);
    pairs.emplace_back("BM_PlayHeavyMix" + large, "BM_PlayWindowClearAndSwapPeer" + large);
    pairs.emplace_back("BM_PlayHeavyMixPaced" + large, "BM_PlayWindowClearAndSwapPacedPeer" + large);
    return bench_support::RunWithRatios(argc, argv, pairs);
}
