// Raising an event on the bus against its peers: the same number of direct std::function calls and a
// signals2 signal with as many slots. The bus's rows carry the ratios to both peers, measured in this run,
// and every row counts the heap allocations made per raise.

#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "core/event_manager/event_manager.hpp"
#include "support/allocation_count.hpp"

namespace {

namespace EM = Tallfern::Core::Runtime::EventManager;

// One class per listener count, so that the sizes do not share a list on the process-wide bus.
template <int Listeners>
struct TickEvent : EM::GameEvent {};

// Stand-ins for the other event classes a game has subscribed, so the class lookup is not a first hit.
template <int Index>
struct OtherEvent : EM::GameEvent {};

class Counter {
  public:
    template <typename T>
    void OnTick(const T&) {
        ++count;
        benchmark::DoNotOptimize(count);
    }

    std::int64_t count = 0;
};

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs_per_raise"] = benchmark::Counter(
        static_cast<double>(bench_support::allocationCount - before) / static_cast<double>(state.iterations()));
}

template <int Listeners>
void BM_DirectStdFunction(benchmark::State& state) {
    std::vector<Counter> counters(Listeners);
    std::vector<std::function<void(const TickEvent<Listeners>&)>> calls;
    for (Counter& counter : counters) {
        calls.emplace_back([&counter](const TickEvent<Listeners>& e) { counter.OnTick(e); });
    }
    const TickEvent<Listeners> event;
    const long before = bench_support::allocationCount;
    for (auto _ : state) {
        for (const auto& call : calls) call(event);
    }
    ReportAllocations(state, before);
}

template <int Listeners>
void BM_Signals2(benchmark::State& state) {
    std::vector<Counter> counters(Listeners);
    boost::signals2::signal<void(const TickEvent<Listeners>&)> signal;
    for (Counter& counter : counters) {
        signal.connect([&counter](const TickEvent<Listeners>& e) { counter.OnTick(e); });
    }
    const TickEvent<Listeners> event;
    const long before = bench_support::allocationCount;
    for (auto _ : state) signal(event);
    ReportAllocations(state, before);
}

template <typename T>
EM::EventDelegate<T> TickDelegate(Counter& counter) {
    return EM::EventDelegate<T>::template Bind<&Counter::OnTick<T>>(&counter);
}

template <int Listeners>
void BM_Raise(benchmark::State& state) {
    EM::EventManager& bus = EM::EventManager::Instance();
    Counter other;
    bus.AddListener(TickDelegate<OtherEvent<0>>(other));
    bus.AddListener(TickDelegate<OtherEvent<1>>(other));
    bus.AddListener(TickDelegate<OtherEvent<2>>(other));
    std::vector<Counter> counters(Listeners);
    for (Counter& counter : counters) bus.AddListener(TickDelegate<TickEvent<Listeners>>(counter));

    const TickEvent<Listeners> event;
    const long before = bench_support::allocationCount;
    for (auto _ : state) EM::EventManager::Instance().Raise(event);
    ReportAllocations(state, before);

    for (Counter& counter : counters) bus.RemoveListener(TickDelegate<TickEvent<Listeners>>(counter));
    bus.RemoveListener(TickDelegate<OtherEvent<0>>(other));
    bus.RemoveListener(TickDelegate<OtherEvent<1>>(other));
    bus.RemoveListener(TickDelegate<OtherEvent<2>>(other));
}

BENCHMARK(BM_DirectStdFunction<1>);
BENCHMARK(BM_DirectStdFunction<3>);
BENCHMARK(BM_DirectStdFunction<10>);
BENCHMARK(BM_Signals2<1>);
BENCHMARK(BM_Signals2<3>);
BENCHMARK(BM_Signals2<10>);
BENCHMARK(BM_Raise<1>);
BENCHMARK(BM_Raise<3>);
BENCHMARK(BM_Raise<10>);

// Adds the ratios (of CPU time) to the bus's rows from the peers' rows of the same run, which are
// registered first.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        std::vector<Run> annotated = runs;
        for (Run& run : annotated) {
            if (run.aggregate_unit != benchmark::kTime) continue;
            const std::string& name = run.run_name.function_name;
            const std::string size = name.substr(name.find('<'));
            const std::string key = size + run.aggregate_name;
            const double time = run.GetAdjustedCPUTime();
            if (name.starts_with("BM_DirectStdFunction")) {
                directTimes[key] = time;
            } else if (name.starts_with("BM_Signals2")) {
                signals2Times[key] = time;
            } else if (name.starts_with("BM_Raise")) {
                AddRatio(run, "ratio_vs_direct", directTimes, key, time);
                AddRatio(run, "ratio_vs_signals2", signals2Times, key, time);
            }
        }
        ConsoleReporter::ReportRuns(annotated);
    }

  private:
    static void AddRatio(Run& run, const char* counter, const std::map<std::string, double>& peers,
                         const std::string& key, double time) {
        const auto peer = peers.find(key);
        if (peer != peers.end()) run.counters[counter] = benchmark::Counter(time / peer->second);
    }

    std::map<std::string, double> directTimes;
    std::map<std::string, double> signals2Times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
