// Per-frame cost of the tick manager: one dispatch over 10,000 tickables in 20 groups, against a
// plain loop of virtual calls over the same objects. Every operator new is counted, to show that a
// dispatch allocates nothing.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/tick_manager/tick_manager.hpp"
#include "engine/scene/world.hpp"
#include "support/allocation_count.hpp"
#include "support/ratio_report.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kGroups = 20;

using Tallfern::Core::Runtime::TickManager::ITickable;
using Tallfern::Core::Runtime::TickManager::TickManager;

class Ticker : public ITickable {
  public:
    explicit Ticker(int32_t group) : group(group) {}
    int32_t GetId() const override { return group; }
    // Kept out of line so the peer cannot fold the call away.
    [[gnu::noinline]] void OnTickableUpdated(float dt) override { elapsed += dt; }
    void SetListIndex(int index) override { listIndex = index; }

    float elapsed = 0;

  private:
    int32_t group;
    int listIndex = -1;
};

std::vector<Ticker> MakeTickers(int count) {
    std::vector<Ticker> tickers;
    tickers.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) tickers.emplace_back(i % kGroups);
    return tickers;
}

void ReportPerFrame(benchmark::State& state, int count, long allocated) {
    state.counters["ns_per_tickable"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_frame"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

void BM_TickManagerDispatch(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    engine::World world;
    world.Frame(kFrame);  // a frame time for the dispatch to read
    auto& manager = world.CreateObject("UpdateManager").AddComponent<TickManager>();
    std::vector<Ticker> tickers = MakeTickers(count);
    for (Ticker& t : tickers) manager.AddTickable(t);
    const long before = bench_support::allocationCount;
    for (auto _ : state) manager.OnFrame();
    ReportPerFrame(state, count, bench_support::allocationCount - before);
    benchmark::DoNotOptimize(tickers.front().elapsed);
}
BENCHMARK(BM_TickManagerDispatch)->Arg(10000);

// The peer: the same objects, in the order the manager calls them, from one list.
void BM_PlainVirtualLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    std::vector<Ticker> tickers = MakeTickers(count);
    std::vector<ITickable*> list;
    for (int g = 0; g < kGroups; ++g)
        for (Ticker& t : tickers)
            if (t.GetId() == g) list.push_back(&t);
    const long before = bench_support::allocationCount;
    for (auto _ : state) {
        for (ITickable* t : list) t->OnTickableUpdated(kFrame);
        benchmark::ClobberMemory();
    }
    ReportPerFrame(state, count, bench_support::allocationCount - before);
    benchmark::DoNotOptimize(tickers.front().elapsed);
}
BENCHMARK(BM_PlainVirtualLoop)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv,
                                        {{"BM_TickManagerDispatch/10000", "BM_PlainVirtualLoop/10000"}});
}
