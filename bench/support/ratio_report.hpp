#pragma once

// A benchmark main that, after the usual console report, prints the time ratio of each named
// pair of benchmarks measured in the same run, then both times in the first one's unit:
// "ratio <ours> / <peer> = x (<ours> / <peer> <unit>)". A benchmark is compared by its CPU time, or
// by the time it asks to be measured by (real or manual) when it names one; one run with repetitions
// by its median. Repetitions run interleaved in random order unless the command line says otherwise,
// so that the machine speeding up or slowing down during a run falls on both sides of a ratio rather
// than on whichever side ran then.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace bench_support {

class RatioReporter : public benchmark::ConsoleReporter {
  public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            if (run.run_type == Run::RT_Iteration && !medians.contains(run.run_name.str())) {
                Keep(run);
            } else if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
                       run.aggregate_unit == benchmark::kTime) {
                medians.insert(run.run_name.str());
                Keep(run);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;  // in each benchmark's own unit
    std::map<std::string, benchmark::TimeUnit> units;

  private:
    void Keep(const Run& run) {
        times[run.run_name.str()] =
            run.run_name.time_type.empty() ? run.GetAdjustedCPUTime() : run.GetAdjustedRealTime();
        units[run.run_name.str()] = run.time_unit;
    }
    std::set<std::string> medians;
};

// `more`, when given, prints what else the benchmark reports from the times (by full run name, in
// each benchmark's unit) after the ratios.
inline int RunWithRatios(int argc, char** argv, const std::vector<std::pair<std::string, std::string>>& pairs,
                         const std::function<void(const std::map<std::string, double>&)>& more = {}) {
    // The default goes first: a flag given on the command line comes later and wins.
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    std::vector<char*> args{argv[0], interleave.data()};
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const auto& [ours, peer] : pairs) {
        auto a = reporter.times.find(ours);
        auto b = reporter.times.find(peer);
        if (a == reporter.times.end() || b == reporter.times.end() || b->second <= 0) continue;
        const benchmark::TimeUnit unit = reporter.units[ours];
        const double peerTime = b->second * benchmark::GetTimeUnitMultiplier(unit) /
                                benchmark::GetTimeUnitMultiplier(reporter.units[peer]);
        std::printf("ratio %s / %s = %.3f (%.5g / %.5g %s)\n", ours.c_str(), peer.c_str(),
                    a->second / peerTime, a->second, peerTime, benchmark::GetTimeUnitString(unit));
    }
    if (more) more(reporter.times);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench_support
