// One pass of the process manager over 1,000 running processes, against a plain loop that steps
// the same processes and reads their state. Every operator new is counted: a pass allocates nothing.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "core/process/process_manager.hpp"
#include "support/allocation_count.hpp"
#include "support/ratio_report.hpp"

namespace {

// The manager's pass and a hand-written loop each run over their own set of identical steppers,
// made the same way, so the difference is what the manager adds. Set-up ends before the allocation
// counter is read, and both report through ReportPerPass. main pairs the two rows by name.
constexpr float kFrame = 1.0f / 60.0f;

using Tallfern::Core::Runtime::Process::Process;
using Tallfern::Core::Runtime::Process::ProcessManager;
using Tallfern::Core::Runtime::Process::ProcessState;

class Stepper : public Process {
  public:
    // Kept out of line so the peer cannot fold the call away.
    [[gnu::noinline]] void Update(float dt) override { elapsed += dt; }
    void Pause(bool) override {}
    void OnBegin() override {}
    void OnTerminate() override {}

    float elapsed = 0;
};

// Each stepper is its own heap object, so both sides reach it through a pointer.
std::vector<std::shared_ptr<Stepper>> MakeSteppers(int count) {
    std::vector<std::shared_ptr<Stepper>> steppers;
    for (int i = 0; i < count; ++i) steppers.push_back(std::make_shared<Stepper>());
    return steppers;
}

// The caller works out the allocations before the call, so the entries added to the counters map
// here are not among them. The time is inverted into seconds per process: a pass of 2 us over
// 1,000 processes gives 2n.
void ReportPerPass(benchmark::State& state, int count, long allocated) {
    state.counters["ns_per_process"] =
        benchmark::Counter(static_cast<double>(count),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["allocs_per_pass"] =
        static_cast<double>(allocated) / static_cast<double>(state.iterations());
}

void BM_UpdateProcesses(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto steppers = MakeSteppers(count);
    ProcessManager manager;
    // Launching comes before the counter is read, so whatever it allocates is left out of the
    // passes.
    for (const auto& s : steppers) manager.LaunchProcess(s);
    const long before = bench_support::allocationCount;
    for (auto _ : state) manager.UpdateProcesses(kFrame);
    ReportPerPass(state, count, bench_support::allocationCount - before);
    benchmark::DoNotOptimize(steppers.front()->elapsed);
}
BENCHMARK(BM_UpdateProcesses)->Arg(1000);

void BM_PlainProcessLoop(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const auto steppers = MakeSteppers(count);
    // Borrowed pointers; steppers keeps the objects alive for the whole run.
    std::vector<Process*> list;
    for (const auto& s : steppers) list.push_back(s.get());
    int finished = 0;
    const long before = bench_support::allocationCount;
    for (auto _ : state) {
        for (Process* p : list) {
            p->Update(kFrame);
            // Relies on the order of the enum: TERMINATED and whatever follows it count as
            // finished. Counting gives the state read a use, so it cannot be dropped.
            if (p->State() >= ProcessState::TERMINATED) ++finished;
        }
        // Makes the compiler treat memory as read here, so the writes of a pass must really be
        // done.
        benchmark::ClobberMemory();
    }
    ReportPerPass(state, count, bench_support::allocationCount - before);
    benchmark::DoNotOptimize(finished);
}
BENCHMARK(BM_PlainProcessLoop)->Arg(1000);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv,
                                        {{"BM_UpdateProcesses/1000", "BM_PlainProcessLoop/1000"}});
}
