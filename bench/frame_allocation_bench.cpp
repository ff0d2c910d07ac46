// Heap allocations of the whole game's frames, headless as the runner has it (touch input, the null
// mixer, no trace), over ten seconds of steady play after a two-second warm-up: the boss idle (the
// peer every other row is set against), each weapon held alone on the boss's chest, the heaviest
// mix (rockets, bees, flame and electric gun held in turn), one hit effect spawned a frame through
// the spawner, one interface change a frame (the health bar's panel hidden and shown again), and one
// SDL event a frame (the mouse moved, handed to the world's event sinks as the application does).
// The counters give operator new and Bullet's allocator per frame; the time ratios to the idle
// frame follow the table. The boss has health enough not to fall.
#include <SDL_events.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/game_files.hpp"
#include "content/game_scene.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/sdl_event_sink.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "engine/time/random.hpp"
#include "engine/ui/event_system.hpp"
#include "game/data_loader.hpp"
#include "game/game_manager.hpp"
#include "support/allocation_count.hpp"
#include "support/ratio_report.hpp"
#include "ui/top_panel.hpp"
#include "ui/ui_main_manager.hpp"
#include "weapons/object_pooler.hpp"
#include "weapons/weapon_manager.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Ten seconds at 1/60 s a frame. The benchmark names that main pairs spell this 600 out as text,
// so the two change together.
constexpr int kMeasuredFrames = 600;
constexpr int kWarmUpFrames = 120;
constexpr int32_t kBossHp = 1000000;

// The tails of two interface names: {"Chair", "Rocket"} is picked by clicking GroupItem_Chair,
// then WeaponItem_Rocket.
struct Weapon {
    const char* group;
    const char* weapon;
};

// One playable session, driven from outside a frame at a time. Preferences, log output, random
// seed and screen size are process-wide, so the constructor sets them and one Game should live at
// a time. If the data fails to load, the constructor returns early with error set and the scene
// unbuilt; check error before calling anything else.
class Game {
  public:
    Game()
        : prefsPath(std::filesystem::temp_directory_path() /
                    ("boss_arena_allocation_bench_" + std::to_string(getpid()) + ".json")),
          prefs(prefsPath.string()) {
        bench_support::CountBulletAllocations();
        engine::Log::SetStderrEnabled(false);
        engine::PrefsStore::SetCurrent(&prefs);
        // A fixed seed gives every row the same starting random state, so a row's counts can be
        // set against the idle row's.
        engine::Random::Seed(1);
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        world = std::make_unique<engine::World>();
        world->GetOrAddSystem<engine::TouchInput>();
        world->AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        ContentCatalog catalog = content::RegisterContent(*world);
        DataLoadResult loaded = LoadGameAssets(content::DataFolder(), catalog);
        if (!loaded.assets) {
            error = loaded.error;
            return;
        }
        // Raised in the loaded data, before the scene is built from it, and for every level, so
        // whichever one is played has this health.
        for (auto& level : loaded.assets->gameData->levelDatas)
            for (auto& hp : level->BossHp) hp = kBossHp;
        scene = content::BuildGameScene(*world, catalog, *loaded.assets);
        // The scene must be assigned by now, since Frame looks up the boss's chest in it.
        for (int i = 0; i < 4; ++i) Frame();  // the level loads
    }
    // The world goes first, while its preferences store is still current and alive; only then is
    // the store detached and its file removed. Left to member order, the world would outlive the
    // detaching.
    ~Game() {
        world.reset();
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove(prefsPath);
        engine::Log::SetStderrEnabled(true);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // The group is clicked before the weapon, and a failed group click skips the second. False
    // means that one of the two clicks was not taken.
    bool Select(const Weapon& w) {
        engine::EventSystem& events = engine::EventSystem::Of(*world);
        return events.Click(std::string("GroupItem_") + w.group) &&
               events.Click(std::string("WeaponItem_") + w.weapon);
    }
    void Press() { Finger(engine::TouchPhase::Down); }
    void Release() { Finger(engine::TouchPhase::Up); }
    // The finger is moved before the world steps, so a held weapon's aim follows the chest
    // wherever the last frame left it.
    void Frame() {
        Finger(engine::TouchPhase::Move);
        world->Frame(kFrame);
    }
    void SpawnHit() { scene.gameManager->pooler->SpawnEffect(EffectType::Hit, {0, 1, 0}, nullptr); }
    // Each call flips the state once, so a full hide and show takes two frames.
    void ToggleBar() {
        engine::SceneObject& bar = scene.uiMainManager->topPanel->Owner();
        bar.SetActive(!bar.ActiveSelf());
    }
    // x runs from 101 up to 299, then to 100 and round again, so two successive events never carry
    // the same position.
    void MoveMouse() {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = 100 + (++mouseSteps % 200);
        e.motion.y = 400;
        world->ForEachSystemOf<engine::SdlEventSink>(
            [&e](engine::SdlEventSink& sink) { sink.HandleSdlEvent(e); });
    }

    std::string error;

  private:
    // Projects the boss's chest to the screen and injects the touch there, as finger 0. With no
    // main camera it does nothing and held keeps its value, so a press made then does not count as
    // held.
    void Finger(engine::TouchPhase phase) {
        const engine::Camera* camera = engine::Camera::Main(*world);
        if (!camera) return;
        const engine::Vector3 at = camera->WorldToScreenPoint(scene.arena.boss.Bone("Chest").Position());
        // A move is passed on only between a press and a release; the idle rows therefore inject
        // no touch at all.
        if (phase != engine::TouchPhase::Move || held)
            world->GetOrAddSystem<engine::TouchInput>().Inject(phase, 0, {at.x, at.y});
        if (phase != engine::TouchPhase::Move) held = phase == engine::TouchPhase::Down;
    }

    std::filesystem::path prefsPath;
    engine::PrefsStore prefs;
    std::unique_ptr<engine::World> world;
    content::GameScene scene;
    bool held = false;
    int mouseSteps = 0;
};

// What each measured frame does besides the frame itself.
enum class Extra { None, SpawnHit, ToggleBar, SdlEvent };

// The body of every row. Building the game, taking up the first weapon and warming up all happen
// before the timed loop, so neither the time nor the counters include them.
void Measure(benchmark::State& state, const std::vector<Weapon>& weapons, Extra extra = Extra::None) {
    Game game;
    if (!game.error.empty()) {
        state.SkipWithError(game.error.c_str());
        return;
    }
    if (!weapons.empty()) {
        if (!game.Select(weapons.front())) {
            state.SkipWithError("the weapon was not taken up");
            return;
        }
        // Pressed before the warm-up, so the weapon has been in use for 120 frames when counting
        // starts.
        game.Press();
    }
    for (int i = 0; i < kWarmUpFrames; ++i) game.Frame();
    // Frames per weapon: four weapons get 600 / 4 = 150 each, one gets all 600. The empty list is
    // handled apart to avoid dividing by zero.
    const int share = weapons.empty() ? kMeasuredFrames : kMeasuredFrames / static_cast<int>(weapons.size());
    int frame = 0;
    // The counters are running totals for the process, so each row reports the difference from
    // these starting values.
    const long news = bench_support::allocationCount;
    const long bullets = bench_support::bulletAllocationCount;
    for (auto _ : state) {
        // With four weapons the swaps fall on frames 150, 300 and 450, taking indices 1, 2 and 3.
        // The last test guards the index when the division leaves a remainder: seven weapons get
        // 85 frames each, and frame 595 would otherwise ask for an eighth.
        if (frame > 0 && frame % share == 0 && frame / share < static_cast<int>(weapons.size())) {
            // The finger is lifted before the clicks and put down again after them. The swap runs
            // inside the timed loop, so its cost is part of the row.
            game.Release();
            if (!game.Select(weapons[static_cast<size_t>(frame / share)])) {
                state.SkipWithError("the next weapon was not taken up");
                break;
            }
            game.Press();
        }
        if (extra == Extra::SpawnHit) game.SpawnHit();
        if (extra == Extra::ToggleBar) game.ToggleBar();
        if (extra == Extra::SdlEvent) game.MoveMouse();
        game.Frame();
        ++frame;
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["new_per_frame"] = static_cast<double>(bench_support::allocationCount - news) / frames;
    state.counters["bullet_per_frame"] =
        static_cast<double>(bench_support::bulletAllocationCount - bullets) / frames;
}

void BM_AllocIdlePeer(benchmark::State& state) {
    Measure(state, {});
}
void BM_AllocHeld(benchmark::State& state, Weapon weapon) {
    Measure(state, {weapon});
}
void BM_AllocHeavyMix(benchmark::State& state) {
    Measure(state, {{"Chair", "Rocket"}, {"Clown", "Bee"}, {"Brush", "Fire"}, {"Brush", "Electric"}});
}
void BM_AllocSpawnHit(benchmark::State& state) {
    Measure(state, {}, Extra::SpawnHit);
}
void BM_AllocUiChange(benchmark::State& state) {
    Measure(state, {}, Extra::ToggleBar);
}
void BM_AllocSdlEvent(benchmark::State& state) {
    Measure(state, {}, Extra::SdlEvent);
}

// The fixed iteration count makes each row play exactly the frames that the weapon shares are
// computed from, instead of a number the library picks.
#define ALLOC_BENCH(...) \
    __VA_ARGS__->Iterations(kMeasuredFrames)->UseRealTime()->Unit(benchmark::kMillisecond)
ALLOC_BENCH(BENCHMARK(BM_AllocIdlePeer));
ALLOC_BENCH(BENCHMARK_CAPTURE(BM_AllocHeld, Ak, Weapon{"Bullet", "Ak"}));
ALLOC_BENCH(BENCHMARK_CAPTURE(BM_AllocHeld, Pistol, Weapon{"Bullet", "Pistol"}));
ALLOC_BENCH(BENCHMARK_CAPTURE(BM_AllocHeld, Fire, Weapon{"Brush", "Fire"}));
ALLOC_BENCH(BENCHMARK_CAPTURE(BM_AllocHeld, Electric, Weapon{"Brush", "Electric"}));
ALLOC_BENCH(BENCHMARK_CAPTURE(BM_AllocHeld, Rocket, Weapon{"Chair", "Rocket"}));
ALLOC_BENCH(BENCHMARK_CAPTURE(BM_AllocHeld, Bee, Weapon{"Clown", "Bee"}));
ALLOC_BENCH(BENCHMARK_CAPTURE(BM_AllocHeld, VampireTeeth, Weapon{"Clown", "VampireTeeth"}));
ALLOC_BENCH(BENCHMARK_CAPTURE(BM_AllocHeld, WaterMelon, Weapon{"Shuriken", "WaterMelon"}));
ALLOC_BENCH(BENCHMARK(BM_AllocHeavyMix));
ALLOC_BENCH(BENCHMARK(BM_AllocSpawnHit));
ALLOC_BENCH(BENCHMARK(BM_AllocUiChange));
ALLOC_BENCH(BENCHMARK(BM_AllocSdlEvent));

}  // namespace

int main(int argc, char** argv) {
    // The library appends these parts to a row's name for a fixed iteration count and for real
    // time, giving for example BM_AllocHeld/Ak/iterations:600/real_time. The pairs must use the
    // full name to match.
    const std::string suffix = "/iterations:600/real_time";
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* name :
         {"BM_AllocHeld/Ak", "BM_AllocHeld/Pistol", "BM_AllocHeld/Fire", "BM_AllocHeld/Electric",
          "BM_AllocHeld/Rocket", "BM_AllocHeld/Bee", "BM_AllocHeld/VampireTeeth", "BM_AllocHeld/WaterMelon",
          "BM_AllocHeavyMix", "BM_AllocSpawnHit", "BM_AllocUiChange", "BM_AllocSdlEvent"})
        pairs.emplace_back(name + suffix, "BM_AllocIdlePeer" + suffix);
    return bench_support::RunWithRatios(argc, argv, pairs);
}
