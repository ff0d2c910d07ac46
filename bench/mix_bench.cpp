// The sound device's buffer: eight loud voices mixed and limited by MixBus, against the master
// limiter alone on a buffer of the same length (copied in fresh), so the ratio is the limiter's share of the
// work the audio thread does per buffer. Neither may allocate.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/limiter.hpp"
#include "engine/audio/mix_bus.hpp"
#include "support/allocation_count.hpp"
#include "support/ratio_report.hpp"

namespace {

constexpr int kBufferFrames = 1024;  // the device's buffer

std::vector<float> LoudNoise(size_t samples) {
    std::mt19937 draws(5);
    std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
    std::vector<float> out(samples);
    for (float& x : out) x = noise(draws);
    return out;
}

void ReportAllocations(benchmark::State& state, long before) {
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(bench_support::allocationCount - before), benchmark::Counter::kAvgIterations);
}

void BM_MixBus(benchmark::State& state) {
    const auto clip = engine::AudioClip::FromSamples("noise", LoudNoise(engine::kAudioSampleRate), 1);
    auto bus = std::make_unique<engine::MixBus>();
    for (int v = 0; v < state.range(0); ++v) {
        const engine::AudioMixer::Voice voice{
            .id = static_cast<engine::VoiceId>(v + 1), .clip = clip, .gain = 0.8f, .loop = true, .sound = clip};
        bus->Apply(engine::MixCommand::Started(voice));
    }
    std::vector<float> out(kBufferFrames * engine::MixBus::kChannels);
    const long before = bench_support::allocationCount;
    for (auto _ : state) {
        bus->Mix(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_MixBus)->Arg(8);

void BM_Limiter(benchmark::State& state) {
    const std::vector<float> loud = LoudNoise(kBufferFrames * 2);
    std::vector<float> out(loud.size());
    auto limiter = std::make_unique<engine::Limiter>();
    const long before = bench_support::allocationCount;
    for (auto _ : state) {
        out = loud;  // a fresh loud buffer each time; the copy is a small part of the cost
        limiter->Process(out.data(), kBufferFrames);
        benchmark::DoNotOptimize(out.data());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_Limiter);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv, {{"BM_Limiter", "BM_MixBus/8"}});
}
