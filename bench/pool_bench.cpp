// Releasing 10,000 objects into a pool and clearing it, against creating and destroying them; and
// the release alone (parking instead of destroying) against destroying alone. The copies are
// made outside the timed part where the pooled side never makes them itself.
#include <benchmark/benchmark.h>

#include <vector>

#include "core/pool/fast_pool.hpp"
#include "core/pool/fast_pool_manager.hpp"
#include "engine/scene/world.hpp"
#include "support/allocation_count.hpp"
#include "support/ratio_report.hpp"

namespace {

// Each benchmark builds a Bench, a world with a source object and a pool made for it, and works
// through batches of copies of that source. Copying is timed only in BM_CreateAndDestroy; the
// others pause the clock for it. A batch ends with an untimed EndFrame, so leftovers of one
// iteration do not burden the next. main sets the pooled rows against the plain ones by name.
constexpr float kFrame = 1.0f / 60.0f;

using Tallfern::Core::Runtime::Pool::FastPool;
using Tallfern::Core::Runtime::Pool::FastPoolManager;

class Payload : public engine::Component {
  public:
    float charge = 1;
};

// A small tree, as a projectile or an effect would be.
struct Bench {
    // Declared first, so it is destroyed last; source and pool are plain pointers that own
    // nothing.
    engine::World world;
    engine::SceneObject* source = nullptr;
    FastPool* pool = nullptr;

    Bench() {
        // CreatePool below is static and is handed only the source, so the manager is put into the
        // world first.
        world.CreateObject("Pools").AddComponent<FastPoolManager>();
        source = &world.CreateObject("Shot");
        source->AddComponent<Payload>();
        world.CreateObject("trail", &source->GetTransform()).AddComponent<Payload>();
        pool = FastPoolManager::CreatePool(source, false, 0, 0);
    }
    // Room is reserved up front, so the vector allocates once and does not regrow while
    // BM_CreateAndDestroy is being timed.
    std::vector<engine::SceneObject*> Copies(int count) {
        std::vector<engine::SceneObject*> out;
        out.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) out.push_back(&world.Instantiate(*source));
        return out;
    }
    // Frees what the destroys left behind, as the end of a frame does.
    void EndFrame() { world.Frame(kFrame); }
};

// The library multiplies the count by the iterations, divides by the time and inverts the result,
// which gives seconds per object: 10,000 objects in 5 ms come out as 5e-7, printed as 500n. A copy
// counts as one object, its trail child included.
void ReportPerObject(benchmark::State& state, int count) {
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_PoolReleaseAndClear(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        const auto copies = bench.Copies(count);
        state.ResumeTiming();
        for (engine::SceneObject* o : copies) bench.pool->FastDestroy(o);
        // Timed along with the releases: the pool must also get rid of what it parked, to be
        // comparable with creating and destroying.
        bench.pool->ClearCache();
        state.PauseTiming();
        bench.EndFrame();
        state.ResumeTiming();
    }
    ReportPerObject(state, count);
}
BENCHMARK(BM_PoolReleaseAndClear)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_CreateAndDestroy(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Bench bench;
    for (auto _ : state) {
        // Inside the timed part, unlike in the other three benchmarks, since creation is half of
        // what is measured here.
        const auto copies = bench.Copies(count);
        for (engine::SceneObject* o : copies) bench.world.DestroyNow(*o);
        state.PauseTiming();
        bench.EndFrame();
        state.ResumeTiming();
    }
    ReportPerObject(state, count);
}
BENCHMARK(BM_CreateAndDestroy)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PoolRelease(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Bench bench;
    long allocated = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const auto copies = bench.Copies(count);
        // Taken after the copies are made, so the difference covers the releases alone. The
        // differences are summed over the iterations.
        const long before = bench_support::allocationCount;
        state.ResumeTiming();
        for (engine::SceneObject* o : copies) bench.pool->FastDestroy(o);
        state.PauseTiming();
        allocated += bench_support::allocationCount - before;
        // Empties the pool off the clock, so each iteration releases into a cleared pool and
        // parked objects do not pile up.
        bench.pool->ClearCache();
        bench.EndFrame();
        state.ResumeTiming();
    }
    ReportPerObject(state, count);
    // Divided by all releases of the run: 1,000 allocations over 20 iterations of 10,000 give
    // 0.005.
    state.counters["allocs_per_object"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations() * count);
}
BENCHMARK(BM_PoolRelease)->Arg(10000)->Unit(benchmark::kMillisecond);

// The peer of BM_PoolRelease: the same batch and the same pauses, with only the call in the timed
// loop changed.
void BM_DestroyNow(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Bench bench;
    for (auto _ : state) {
        state.PauseTiming();
        const auto copies = bench.Copies(count);
        state.ResumeTiming();
        for (engine::SceneObject* o : copies) bench.world.DestroyNow(*o);
        state.PauseTiming();
        bench.EndFrame();
        state.ResumeTiming();
    }
    ReportPerObject(state, count);
}
BENCHMARK(BM_DestroyNow)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // The part after the slash is the Arg value, so changing an Arg means changing the name here
    // too.
    return bench_support::RunWithRatios(argc, argv,
                                        {{"BM_PoolReleaseAndClear/10000", "BM_CreateAndDestroy/10000"},
                                         {"BM_PoolRelease/10000", "BM_DestroyNow/10000"}});
}
