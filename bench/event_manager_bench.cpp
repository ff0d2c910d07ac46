// Raising an event on the bus against its peers: the same number of direct std::function calls and a
// signals2 signal with as many slots. The ratios to both peers, measured in this run, follow the table,
// and every row counts the heap allocations made per raise. The rows with 30 other classes subscribed
// raise one listener's event as its own class and through a GameEvent reference, as the UI does, and
// two classes in turn through GameEvent references, each raise another class than the last.

#include <benchmark/benchmark.h>

#include <boost/signals2.hpp>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/event_manager/event_manager.hpp"
#include "support/allocation_count.hpp"
#include "support/ratio_report.hpp"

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
    state.counters["allocs_per_raise"] =
        benchmark::Counter(static_cast<double>(bench_support::allocationCount - before) /
                           static_cast<double>(state.iterations()));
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

// Thirty other classes with one listener each, subscribed for as long as it lives.
class ThirtyOtherClasses {
  public:
    ThirtyOtherClasses() {
        Each([](auto del) { EM::EventManager::Instance().AddListener(del); });
    }
    ~ThirtyOtherClasses() {
        Each([](auto del) { EM::EventManager::Instance().RemoveListener(del); });
    }
    ThirtyOtherClasses(const ThirtyOtherClasses&) = delete;
    ThirtyOtherClasses& operator=(const ThirtyOtherClasses&) = delete;

  private:
    template <class Change>
    void Each(Change change) {
        [&]<int... I>(std::integer_sequence<int, I...>) {
            (change(TickDelegate<OtherEvent<I>>(other)), ...);
        }(std::make_integer_sequence<int, 30>());
    }
    Counter other;
};

// The thirty other classes subscribed before the raised class, which has one listener.
template <bool ThroughBase>
void BM_RaiseAmong30Classes(benchmark::State& state) {
    EM::EventManager& bus = EM::EventManager::Instance();
    const ThirtyOtherClasses others;
    Counter counter;
    using Raised = TickEvent<ThroughBase ? -2 : -1>;
    bus.AddListener(TickDelegate<Raised>(counter));

    const Raised event;
    const EM::GameEvent& asBase = event;
    const long before = bench_support::allocationCount;
    for (auto _ : state) {
        if constexpr (ThroughBase) {
            EM::EventManager::Instance().Raise(asBase);
        } else {
            EM::EventManager::Instance().Raise(event);
        }
    }
    ReportAllocations(state, before);
    if (counter.count == 0) state.SkipWithError("the listener was never called");

    bus.RemoveListener(TickDelegate<Raised>(counter));
}

// As above through a GameEvent reference, two classes raised in turn: each raise is of another class
// than the last, against two direct calls.
void BM_RaiseTwoClassesInTurnThroughBase(benchmark::State& state) {
    EM::EventManager& bus = EM::EventManager::Instance();
    const ThirtyOtherClasses others;
    Counter first, second;
    bus.AddListener(TickDelegate<TickEvent<-3>>(first));
    bus.AddListener(TickDelegate<TickEvent<-4>>(second));

    const TickEvent<-3> a;
    const TickEvent<-4> b;
    const EM::GameEvent& aAsBase = a;
    const EM::GameEvent& bAsBase = b;
    const long before = bench_support::allocationCount;
    for (auto _ : state) {
        EM::EventManager::Instance().Raise(aAsBase);
        EM::EventManager::Instance().Raise(bAsBase);
    }
    ReportAllocations(state, before);
    if (first.count == 0 || second.count == 0) state.SkipWithError("a listener was never called");

    bus.RemoveListener(TickDelegate<TickEvent<-3>>(first));
    bus.RemoveListener(TickDelegate<TickEvent<-4>>(second));
}

BENCHMARK(BM_DirectStdFunction<1>);
BENCHMARK(BM_DirectStdFunction<2>);
BENCHMARK(BM_DirectStdFunction<3>);
BENCHMARK(BM_DirectStdFunction<10>);
BENCHMARK(BM_Signals2<1>);
BENCHMARK(BM_Signals2<3>);
BENCHMARK(BM_Signals2<10>);
BENCHMARK(BM_Raise<1>);
BENCHMARK(BM_Raise<3>);
BENCHMARK(BM_Raise<10>);
BENCHMARK(BM_RaiseAmong30Classes<false>);
BENCHMARK(BM_RaiseAmong30Classes<true>);
BENCHMARK(BM_RaiseTwoClassesInTurnThroughBase);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv,
                                        {{"BM_Raise<1>", "BM_DirectStdFunction<1>"},
                                         {"BM_Raise<3>", "BM_DirectStdFunction<3>"},
                                         {"BM_Raise<10>", "BM_DirectStdFunction<10>"},
                                         {"BM_RaiseAmong30Classes<false>", "BM_DirectStdFunction<1>"},
                                         {"BM_RaiseAmong30Classes<true>", "BM_DirectStdFunction<1>"},
                                         {"BM_RaiseTwoClassesInTurnThroughBase", "BM_DirectStdFunction<2>"},
                                         {"BM_Raise<1>", "BM_Signals2<1>"},
                                         {"BM_Raise<3>", "BM_Signals2<3>"},
                                         {"BM_Raise<10>", "BM_Signals2<10>"}});
}
