// Cost of the routine scheduler per frame: 10,000 routines each waiting a random timed wait,
// against a scheduler that polls every waiting routine every frame; and a frame with nothing due
// at growing routine counts, which should stay flat.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/routine/job.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"
#include "support/ratio_report.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::Routine Waiter(float minWait, float maxWait, long& resumes) {
    for (;;) {
        co_await engine::WaitForSeconds{engine::Random::Range(minWait, maxWait)};
        ++resumes;
    }
}

void BM_RoutineFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    engine::Random::Seed(1);
    long resumes = 0;
    for (int i = 0; i < count; ++i) engine::JobManager::Run(Waiter(0.1f, 2.0f, resumes));
    double now = 0;
    uint64_t frame = 1;
    for (int i = 0; i < 120; ++i) world.Routines().ResumeDue(now += kFrame, ++frame);  // reach a steady mix
    resumes = 0;
    for (auto _ : state) world.Routines().ResumeDue(now += kFrame, ++frame);
    state.counters["ns_per_waiting_routine"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["resumes_per_frame"] =
        static_cast<double>(resumes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RoutineFrame)->Arg(10000);

// The peer: a plain list of wake times polled one by one every frame, doing the same resumptions
// with plain function calls instead of coroutines.
void BM_PollingPeerFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::Random::Seed(1);
    std::vector<double> wake(static_cast<size_t>(count));
    double now = 0;
    for (double& w : wake) w = engine::Random::Range(0.1f, 2.0f);
    long resumes = 0;
    auto frameStep = [&] {
        now += kFrame;
        for (double& w : wake) {
            if (w <= now) {
                w = now + engine::Random::Range(0.1f, 2.0f);
                ++resumes;
            }
        }
    };
    for (int i = 0; i < 120; ++i) frameStep();
    for (auto _ : state) {
        frameStep();
        benchmark::DoNotOptimize(resumes);
    }
    state.counters["ns_per_waiting_routine"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PollingPeerFrame)->Arg(10000);

// Nothing due: the cost must not grow with the number of waiting routines.
void BM_IdleFrame(benchmark::State& state) {
    engine::World world;
    long resumes = 0;
    for (int64_t i = 0; i < state.range(0); ++i) engine::JobManager::Run(Waiter(1e6f, 2e6f, resumes));
    double now = 0;
    uint64_t frame = 1;
    for (auto _ : state) world.Routines().ResumeDue(now += kFrame, ++frame);
    benchmark::DoNotOptimize(resumes);
}
BENCHMARK(BM_IdleFrame)->Arg(1000)->Arg(10000)->Arg(100000);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv,
                                        {{"BM_RoutineFrame/10000", "BM_PollingPeerFrame/10000"},
                                         {"BM_IdleFrame/100000", "BM_IdleFrame/1000"}});
}
