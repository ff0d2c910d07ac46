// The game-over panel's replay after ten minutes of play, headless: the time from the press to the
// first replayed frame, which re-simulates the session from its start, against one headless frame
// of the same session. Every level's boss has the first level's hit points, so the session is forty
// kills, each followed by Continue; the replay shows the last one.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "app/game_world.hpp"
#include "app/kill_replay.hpp"
#include "app/recorder.hpp"
#include "content/game_files.hpp"
#include "engine/log/log.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio_report.hpp"

namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kSessionSeconds = 600;
constexpr double kLevelSeconds = 15;  // the rifle held 10 s (the boss falls at 8.7 s), Continue at 13 s

// Ten minutes of levels, the last one's replay pressed on its panel; played up to the press when
// asked, else left at its start.
class TenMinutes {
  public:
    explicit TenMinutes(bool played)
        : dir(fs::temp_directory_path() /
              ("boss_arena_kill_bench_" + std::to_string(getpid()) + (played ? "_played" : "_fresh"))) {
        fs::create_directories(dir);
        fs::copy(content::DataFolder(), dir / "data", fs::copy_options::recursive);
        std::ofstream(dir / "data" / "LevelData.json")
            << "{\"BossHp\": [1000, 1000, 1000, 1000, 1000, 1000]}\n";
        prefs.emplace(dir / "prefs.json");
        engine::PrefsStore::SetCurrent(&*prefs);
        options.headless = true;
        options.seed = 1;
        options.dataDir = (dir / "data").string();
        std::ostringstream script;
        const double last = kSessionSeconds - kLevelSeconds;
        for (double level = 0; level <= last; level += kLevelSeconds) {
            script << "{\"t\":" << level + 0.2 << ",\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.55}\n"
                   << "{\"t\":" << level + 10 << ",\"touch\":\"up\",\"id\":0,\"x\":0.5,\"y\":0.55}\n";
            if (level == last) script << "{\"t\":" << level + 13 << ",\"click\":\"ReplayButton\"}\n";
            script << "{\"t\":" << level + 13.5 << ",\"click\":\"ContinueButton\"}\n";
        }
        std::istringstream in(script.str());
        app::PrepareWorld(live, options, app::ParseScript(in, "session"), {}, &recorder);
        error = app::BuildGame(live, options);
        if (!error.empty()) return;
        kill = &live.AddSystem<app::KillReplay>(live, options, recorder);
        if (!played) return;
        const long frames = static_cast<long>((last + 13 + 0.1) / kFrame);
        for (long i = 0; i < frames; ++i) live.Frame(kFrame);
        if (!kill->Asked()) error = "the press asked for no replay";
    }
    ~TenMinutes() {
        engine::PrefsStore::SetCurrent(nullptr);
        fs::remove_all(dir);
    }

    engine::LogCapture quiet;
    fs::path dir;
    std::optional<engine::PrefsStore> prefs;
    app::Options options;
    app::Recorder recorder;
    engine::World live;
    app::KillReplay* kill = nullptr;
    std::string error;
};

TenMinutes& Played() {
    static TenMinutes session(true);
    return session;
}
TenMinutes& Fresh() {
    static TenMinutes session(false);
    return session;
}

// From the press to the first frame the replay shows; the replay ends there. In the frame's unit, so
// that the ratio reads as frames.
void BM_KillReplayFirstFrame(benchmark::State& state) {
    TenMinutes& session = Played();
    if (!session.error.empty()) {
        state.SkipWithError(session.error.c_str());
        return;
    }
    for (auto _ : state) {
        const auto pressed = std::chrono::steady_clock::now();
        double seconds = 0;
        session.kill->Play([&](engine::World& replay, float) {
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - pressed).count();
            state.counters["frames_before_it"] = static_cast<double>(replay.Clock().frameCount);
            return false;
        });
        state.SetIterationTime(seconds);
    }
    state.counters["session_frames"] = static_cast<double>(session.live.Clock().frameCount);
}
BENCHMARK(BM_KillReplayFirstFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1)
    ->Repetitions(5);

// A frame of the same play, from the start of a session of its own: its first 25 000 frames over
// the repetitions.
void BM_HeadlessFrame(benchmark::State& state) {
    TenMinutes& session = Fresh();
    if (!session.error.empty()) {
        state.SkipWithError(session.error.c_str());
        return;
    }
    for (auto _ : state) session.live.Frame(kFrame);
}
BENCHMARK(BM_HeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(5000)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv,
                                        {{"BM_KillReplayFirstFrame/iterations:1/repeats:5/manual_time",
                                          "BM_HeadlessFrame/iterations:5000/repeats:5"}});
}
