// One idle level of the real game, headless, with no touches (support/headless_game.hpp), run in
// whole 1/60 s frames: the animator poses the kinematic bones, Bullet steps them, routines and the
// interface run. The peer is raw Bullet stepping the same bodies in the same run
// (support/raw_bullet_level.hpp), its kinematic bodies driven by the poses the animator gave them,
// recorded from a game run and replayed cyclically. A third row times the engine's physics step
// alone inside the same frames.
//
// Five repetitions each, interleaved; the ratios to raw Bullet compare medians of CPU time, and the targets
// (0.1 ms a frame, at most twice the raw step) are printed after them, reported, never asserted. The frame
// and raw rows count the allocations per frame after the warm-up, of operator new and of Bullet's own
// allocator; the raw row also counts what it mirrored (bodies by kind, joints, bodies the animator moves,
// overlapping pairs).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/world.hpp"
#include "support/allocation_count.hpp"
#include "support/headless_game.hpp"
#include "support/ratio_report.hpp"
#include "support/raw_bullet_level.hpp"

namespace {

using bench_support::Game;
using bench_support::Pose;
using bench_support::RawBulletLevel;

constexpr float kFrame = Game::kFrame;
constexpr int kWarmUpFrames = 300;    // 5 s: the level is loaded, the boss flashes, talks and sways
constexpr int kRecordedFrames = 600;  // 10 s of bone poses for the raw peer, replayed cyclically
constexpr int kMeasuredFrames = 1800;
constexpr int kRepetitions = 5;
constexpr double kTargetFrameMs = 0.1;
constexpr double kTargetRatio = 2.0;

// The raw world of a game run through its warm-up, and the kinematic poses of the frames after it:
// entry f holds the transforms' world poses that frame f left, which the next step reads.
struct RecordedLevel {
    std::unique_ptr<RawBulletLevel> raw;
    std::vector<std::vector<Pose>> track;

    // Kinematic bodies the animator moves at all in the recording.
    int Moving() const {
        int moving = 0;
        for (size_t i = 0; i < track.front().size(); ++i)
            moving += std::any_of(track.begin(), track.end(), [&](const std::vector<Pose>& poses) {
                return poses[i].position != track.front()[i].position ||
                       poses[i].rotation != track.front()[i].rotation;
            });
        return moving;
    }
};

RecordedLevel Record() {
    Game game;
    const std::vector<bench_support::JointRest> rests = bench_support::CaptureJointRests(game.World());
    for (int f = 0; f < kWarmUpFrames; ++f) game.Frame();
    RecordedLevel level;
    level.raw = std::make_unique<RawBulletLevel>(game.World(), rests);
    const auto& sources = level.raw->KinematicSources();
    for (int f = 0; f < kRecordedFrames; ++f) {
        game.Frame();
        std::vector<Pose>& poses = level.track.emplace_back();
        for (const engine::RigidBody* b : sources)
            poses.push_back(bench_support::WorldPose(b->GetTransform()));
    }
    return level;
}

// --- the benchmarks

struct Counts {
    long news;
    long bulletNews;
};

Counts Now() {
    return {bench_support::allocationCount, bench_support::bulletAllocationCount};
}

void ReportAllocations(benchmark::State& state, Counts before) {
    const auto perFrame = [&state](long count) {
        return benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
    };
    const Counts after = Now();
    state.counters["allocs_per_frame"] = perFrame(after.news - before.news);
    state.counters["bullet_allocs_per_frame"] = perFrame(after.bulletNews - before.bulletNews);
}

void BM_RawBulletLevel(benchmark::State& state) {
    RecordedLevel level;
    try {
        level = Record();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The game world is gone: only Bullet's own world is stepped.
    size_t frame = 0;
    for (int f = 0; f < kWarmUpFrames; ++f)
        level.raw->Step(level.track[frame++ % level.track.size()], kFrame);
    const Counts before = Now();
    for (auto _ : state) level.raw->Step(level.track[frame++ % level.track.size()], kFrame);
    ReportAllocations(state, before);
    const bench_support::Inventory& n = level.raw->Counts();
    state.counters["kinematic"] = n.kinematicBodies;
    state.counters["dynamic"] = n.dynamicBodies;
    state.counters["detect_off"] = n.bodiesWithoutDetection;
    state.counters["static"] = n.staticColliders;
    state.counters["triggers"] = n.triggers;
    state.counters["joints"] = n.joints;
    state.counters["moving"] = level.Moving();
    state.counters["pairs"] = level.raw->OverlappingPairs();
}

void BM_LevelFrame(benchmark::State& state) {
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (int f = 0; f < kWarmUpFrames; ++f) game->Frame();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(game->World());
    const std::uint64_t steps = physics.StepCount();
    const Counts before = Now();
    for (auto _ : state) game->Frame();
    ReportAllocations(state, before);
    state.counters["steps_per_frame"] =
        static_cast<double>(physics.StepCount() - steps) / static_cast<double>(state.iterations());
}

// Brackets the physics world's step inside the frame: systems of an earlier and of a later place
// are called on each fixed step just before and just after it. The bracket reads the thread's CPU
// clock, so that the step is timed as the other rows are, by CPU time; a read costs a system call,
// over a third of the step, so what two reads in a row take is measured first and taken off each
// bracket.
class StepTimer {
  public:
    StepTimer() {
        std::vector<double> empty(kCalibrationReads);
        for (double& d : empty) {
            const double start = Now();
            d = Now() - start;
        }
        std::nth_element(empty.begin(), empty.begin() + kCalibrationReads / 2, empty.end());
        bracketCost = empty[kCalibrationReads / 2];
    }
    void Start() { start = Now(); }
    void Stop() { total += Now() - start - bracketCost; }
    // Seconds of CPU in the brackets since the last call.
    double Take() { return std::exchange(total, 0.0); }

  private:
    static constexpr int kCalibrationReads = 10001;
    static double Now() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
    }
    double bracketCost = 0;
    double start = 0;
    double total = 0;
};

class StepStart final : public engine::WorldSystem {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::UiEvents;
    explicit StepStart(StepTimer& timer) : timer(timer) {}
    void PhysicsStep(engine::World&, float) override { timer.Start(); }

  private:
    StepTimer& timer;
};

class StepStop final : public engine::WorldSystem {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::UiElements;
    explicit StepStop(StepTimer& timer) : timer(timer) {}
    void PhysicsStep(engine::World&, float) override { timer.Stop(); }

  private:
    StepTimer& timer;
};

void BM_LevelPhysicsStep(benchmark::State& state) {
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    StepTimer timer;
    game->World().AddSystem<StepStart>(timer);
    game->World().AddSystem<StepStop>(timer);
    for (int f = 0; f < kWarmUpFrames; ++f) game->Frame();
    timer.Take();
    for (auto _ : state) {
        game->Frame();
        state.SetIterationTime(timer.Take());
    }
}

void Measure(benchmark::internal::Benchmark* b) {
    b->Iterations(kMeasuredFrames)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
    b->ComputeStatistics("min",
                         [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_RawBulletLevel)->Apply(Measure);
BENCHMARK(BM_LevelFrame)->Apply(Measure);
BENCHMARK(BM_LevelPhysicsStep)->Apply(Measure)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // Before Bullet allocates anything.
    bench_support::CountBulletAllocations();
    engine::Log::SetStderrEnabled(false);
    const std::string suffix =
        "/iterations:" + std::to_string(kMeasuredFrames) + "/repeats:" + std::to_string(kRepetitions);
    const std::string raw = "BM_RawBulletLevel" + suffix, frame = "BM_LevelFrame" + suffix;
    return bench_support::RunWithRatios(
        argc, argv, {{frame, raw}, {"BM_LevelPhysicsStep" + suffix + "/manual_time", raw}},
        [&](const std::map<std::string, double>& times) {
            const auto a = times.find(frame), b = times.find(raw);
            if (a == times.end()) return;
            const double ms = a->second / 1000;  // the table's unit is microseconds
            std::printf("target frame <= %.3f ms: %.4f ms, %s\n", kTargetFrameMs, ms,
                        ms <= kTargetFrameMs ? "met" : "missed");
            if (b == times.end() || b->second <= 0) return;
            const double ratio = a->second / b->second;
            std::printf("target frame <= %.1fx raw step: %.2fx, %s\n", kTargetRatio, ratio,
                        ratio <= kTargetRatio ? "met" : "missed");
        });
}
