// Starting the game: each sample runs this program again as a child that prints the clock once its
// first frame is done, and its peak resident memory, then closes. Windowed (under Xvfb, Mesa
// llvmpipe), the game through its own command line (prefs file, sound device, test scene, window)
// is timed to its first presented frame against a minimal SDL + GL program that clears, swaps once
// and closes; headless, the game to the end of its first frame against a child that only prints.
// Repetitions of three samples run interleaved; the ratios of the medians follow the table. Each
// row's peak_MB is the most any of its children held, in_process_ms the mean time from the child's
// main to its first frame, which leaves out starting the process and linking it, and cpu_ms the
// mean CPU time the child's threads took to its first frame, linking included, which the machine's
// other work sways less. Without a display
// the program runs itself again under xvfb-run.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/runner.hpp"
#include "support/ratio_report.hpp"
#include "support/under_xvfb.hpp"

extern char** environ;

namespace {

constexpr int kSamples = 3;
constexpr int kRepetitions = 5;

int64_t MonotonicNanoseconds() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

int64_t childMainAt = 0;  // in a child, when its main began

// The clock, the child's own peak resident memory in kilobytes, the nanoseconds since its main and
// its CPU time so far. The parent cannot ask the kernel for the memory: a spawned child's figure
// starts from the parent's, which shares its memory until exec.
void PrintDone() {
    const long long now = static_cast<long long>(MonotonicNanoseconds());
    long peakKb = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) peakKb = std::atol(line.c_str() + 6);
    timespec cpu{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &cpu);
    std::printf("%lld %ld %lld %lld\n", now, peakKb, now - static_cast<long long>(childMainAt),
                static_cast<long long>(cpu.tv_sec) * 1000000000 + cpu.tv_nsec);
    std::fflush(stdout);
}

int GameChild(bool headless) {
    const std::string prefs =
        (std::filesystem::temp_directory_path() / ("boss_arena_bench_prefs_" + std::to_string(getpid())))
            .string();
    std::vector<std::string> args{"--frames", "1", "--prefs", prefs};
    if (headless) args.push_back("--headless");
    const int code = app::Run(app::ParseCommandLine(args));
    std::filesystem::remove(prefs);
    PrintDone();
    return code;
}

int WindowPeerChild() {
    SDL_Init(SDL_INIT_VIDEO);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_Window* window =
        SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
    if (!context) return 1;
    glClearColor(0.2f, 0.3f, 0.5f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
    glFinish();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    PrintDone();
    return 0;
}

struct Sample {
    long peakKb = 0;
    long long inProcessNs = 0;
    long long cpuNs = 0;
};

// Nanoseconds from spawning the child to its first frame, negative on failure; and what it reported.
int64_t SpawnAndTime(const char* mode, Sample& sample) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::string self = "/proc/self/exe";
    std::string flag = std::string("--startup-child=") + mode;
    char* argv[] = {self.data(), flag.data(), nullptr};
    pid_t pid = 0;
    const int64_t start = MonotonicNanoseconds();
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    // What the game prints of its run comes first; the child's own line is the last.
    std::string output;
    char buffer[256];
    for (ssize_t n = 0; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    while (!output.empty() && output.back() == '\n') output.pop_back();
    const size_t last = output.rfind('\n');
    long long doneAt = 0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        std::sscanf(output.c_str() + (last == std::string::npos ? 0 : last + 1), "%lld %ld %lld %lld",
                    &doneAt, &sample.peakKb, &sample.inProcessNs, &sample.cpuNs) != 4)
        return -1;
    return doneAt - start;
}

void StartupTo(benchmark::State& state, const char* mode) {
    long mostKb = 0;
    double inProcessNs = 0, cpuNs = 0;
    for (auto _ : state) {
        Sample sample;
        const int64_t ns = SpawnAndTime(mode, sample);
        mostKb = std::max(mostKb, sample.peakKb);
        inProcessNs += static_cast<double>(sample.inProcessNs);
        cpuNs += static_cast<double>(sample.cpuNs);
        if (ns < 0) {
            state.SkipWithError("the child did not finish its first frame");
            break;
        }
        state.SetIterationTime(static_cast<double>(ns) * 1e-9);
    }
    state.counters["peak_MB"] = static_cast<double>(mostKb) / 1024;
    state.counters["in_process_ms"] =
        inProcessNs * 1e-6 / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["cpu_ms"] = cpuNs * 1e-6 / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}
void BM_StartupToFirstFrame(benchmark::State& state) {
    StartupTo(state, "game");
}
void BM_StartupMinimalPeer(benchmark::State& state) {
    StartupTo(state, "peer");
}
void BM_HeadlessFirstFrame(benchmark::State& state) {
    StartupTo(state, "headless");
}
void BM_HeadlessEmptyPeer(benchmark::State& state) {
    StartupTo(state, "empty");
}

void Samples(benchmark::internal::Benchmark* b) {
    b->UseManualTime()->Iterations(kSamples)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
}
BENCHMARK(BM_StartupToFirstFrame)->Apply(Samples);
BENCHMARK(BM_StartupMinimalPeer)->Apply(Samples);
BENCHMARK(BM_HeadlessFirstFrame)->Apply(Samples);
BENCHMARK(BM_HeadlessEmptyPeer)->Apply(Samples);

}  // namespace

int main(int argc, char** argv) {
    childMainAt = MonotonicNanoseconds();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--startup-child=game") == 0) return GameChild(false);
        if (std::strcmp(argv[i], "--startup-child=headless") == 0) return GameChild(true);
        if (std::strcmp(argv[i], "--startup-child=peer") == 0) return WindowPeerChild();
        if (std::strcmp(argv[i], "--startup-child=empty") == 0) {
            PrintDone();
            return 0;
        }
    }
    if (bench_support::RunAgainUnderXvfb(argc, argv) != 0) return 1;
    const std::string run = "/iterations:" + std::to_string(kSamples) +
                            "/repeats:" + std::to_string(kRepetitions) + "/manual_time";
    return bench_support::RunWithRatios(argc, argv,
                                        {{"BM_StartupToFirstFrame" + run, "BM_StartupMinimalPeer" + run},
                                         {"BM_HeadlessFirstFrame" + run, "BM_HeadlessEmptyPeer" + run}});
}
