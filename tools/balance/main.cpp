// Measures the weapons by playing the game (./dev balance):
//   balance GAME DATA OUT [SEEDS [JOBS]]
// For every level of DATA's boss health table, every weapon of the bar and two fingers (one held
// still above the bar, one circling there), it runs GAME headless on fixed frames with a script that
// picks the weapon and holds the finger down, reads the trace as the game writes it, and stops the
// game at the killing blow. OUT gets the table: time to kill, damage per second, hits per shot, and
// the spread of the time across SEEDS seeds.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// Handed to posix_spawn so that the game runs with this process's environment.
extern char** environ;

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Has to agree with the --fixed-dt text that Play passes, or the circling finger's moves no longer
// fall one to a frame.
constexpr double kDt = 1.0 / 60;
// The weapon is picked, then the finger goes down; the time to kill counts from there.
constexpr double kPickGroup = 0.3, kPickWeapon = 0.4, kFingerDown = 0.6;
// A weapon that has not killed after this long of holding is reported as not killing.
constexpr double kMaxHold = 180;
// Where a right thumb rests: above the weapon bar, a little right of the middle.
constexpr double kHoldX = 0.55, kHoldY = 0.3;
// The circling finger: round in pixels on the 9:16 screen, once every two seconds, above the bar.
constexpr double kCircleX = 0.5, kCircleY = 0.4, kRadiusX = 0.25, kRadiusY = 0.14, kCirclePeriod = 2.0;
// Level 1 must take this long with every weapon; no weapon may be more than kMaxRatio times slower
// than the fastest on any level.
constexpr double kMinFirst = 8, kMaxFirst = 25, kMaxRatio = 3;

// The bar's groups in group order and the mark each weapon leaves in the trace once per shot: the
// template its shot spawns. The flamethrower's every tick is a hit, so it has none.
const std::vector<std::string> kGroups = {"Bullet", "Brush", "Chair", "Clown", "Shuriken"};
// Keyed by weapon name and read with at(), which throws on an unknown one, so a weapon added to
// the bar's data needs an entry here.
const std::map<std::string, std::string> kShotTemplate = {{"Ak", "NongSung"},
                                                          {"Pistol", "NongSung"},
                                                          {"Electric", "LightingBoss"},
                                                          {"Rocket", "Rocket"},
                                                          {"Bee", "Bee"},
                                                          {"VampireTeeth", "VampireBullet"},
                                                          {"WaterMelon", "WaterMelon"},
                                                          {"Fire", ""}};

enum class Finger { Held, Circling };

// Group and name build the script's clicks; damage and fire rate are only printed in the table and
// do not enter the measurement.
struct Weapon {
    std::string group, name;
    int damage = 0;
    double fireRate = 0;
};

// One game to play. main fills the first four fields in this order, and afterwards a single worker
// writes the rest, so they need no lock.
struct Run {
    // Counts from 0, in the health table and in the prefs alike; the report prints it plus one.
    int level = 0;
    size_t weapon = 0;
    Finger finger = Finger::Held;
    int seed = 0;
    // Filled in by the run.
    bool killed = false;
    double timeToKill = 0;  // from the finger going down to the killing blow
    // A hit is a step down of the boss's bar, not a contact seen in the trace.
    long shots = 0, hits = 0;
};

// Throws when the file cannot be opened and, through json::parse, when its text is not valid JSON.
json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    if (!in) throw std::runtime_error("cannot read " + path.string());
    return json::parse(in);
}

// Rounds to the given number of decimals: Fixed(181.6, 3) gives "181.600". The buffer cuts off
// text beyond 31 characters.
std::string Fixed(double v, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    return text;
}

// Returns one JSON object per line in order of time: the two clicks, the finger going down, its
// moves if it circles, and its release.
std::string Script(const Weapon& weapon, Finger finger) {
    std::ostringstream out;
    // Takes the object by value, because it adds the time before writing it out.
    auto line = [&out](double t, json j) {
        // Times are kept to the millisecond: the first move, at 0.6 + 1/60 s, is written as 0.617.
        j["t"] = std::round(t * 1000) / 1000;
        out << j.dump() << '\n';
    };
    line(kPickGroup, {{"click", "GroupItem_" + weapon.group}});
    line(kPickWeapon, {{"click", "WeaponItem_" + weapon.name}});
    // Gives the finger's place after `held` seconds. The circle starts at (0.75, 0.4) and half a
    // second later, a quarter round, stands at (0.5, 0.54).
    const auto at = [finger](double held) {
        if (finger == Finger::Held) return std::pair{kHoldX, kHoldY};
        const double a = 2 * M_PI * held / kCirclePeriod;
        return std::pair{kCircleX + kRadiusX * std::cos(a), kCircleY + kRadiusY * std::sin(a)};
    };
    auto touch = [&](const char* phase, double held) {
        const auto [x, y] = at(held);
        line(kFingerDown + held, {{"touch", phase},
                                  {"id", 0},
                                  {"x", std::round(x * 1000) / 1000},
                                  {"y", std::round(y * 1000) / 1000}});
    };
    touch("down", 0);
    // A still finger is updated every frame by the game itself; a circling one moves every frame.
    if (finger == Finger::Circling)
        for (long frame = 1; frame * kDt < kMaxHold; ++frame) touch("move", frame * kDt);
    // Released at 180.6 s, a second before the game's own time runs out, so the whole hold is
    // played.
    touch("up", kMaxHold);
    return out.str();
}

// Plays one run and reads its trace from a pipe until the boss's bar is empty.
void Play(const std::string& game, const fs::path& data, const fs::path& work,
          const std::vector<Weapon>& weapons, Run& run) {
    const Weapon& weapon = weapons[run.weapon];
    // Names the run, such as L0-Ak-held-1. Workers share the folder, so the stem must be unique to
    // a run.
    const std::string stem = "L" + std::to_string(run.level) + "-" + weapon.name + "-" +
                             (run.finger == Finger::Held ? "held" : "circling") + "-" +
                             std::to_string(run.seed);
    const fs::path script = work / (stem + ".jsonl"), prefs = work / (stem + ".prefs.json");
    // The unnamed stream closes at the end of the statement, so the file is complete before the
    // game starts.
    std::ofstream(script) << Script(weapon, run.finger);
    // The level reaches the game as a saved preference, not through the command line.
    std::ofstream(prefs) << json{{"g_l", run.level}}.dump() << '\n';

    int pipeFds[2];
    // Workers start games at the same time. Without close-on-exec another worker's game could
    // inherit this write end and hold the pipe open after this game has ended.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on descriptor 3 does not carry close-on-exec, so the game keeps it and writes its
    // trace there through /dev/fd/3.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 3);
    // Only standard output is silenced; the game's error messages still reach the terminal.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // 0.6 + 180 + 1 gives 181.600 s, the limit for a game whose boss survives; its end closes the
    // pipe and ends the reading loop.
    const std::string seconds = Fixed(kFingerDown + kMaxHold + 1, 3), seed = std::to_string(run.seed);
    std::vector<std::string> args = {game,      "--headless",   "--fixed-dt", "0.016666667",
                                     "--seed",  seed,           "--seconds",  seconds,
                                     "--data",  data.string(),  "--script",   script.string(),
                                     "--prefs", prefs.string(), "--trace",    "/dev/fd/3"};
    std::vector<char*> argv;
    // The pointers lead into the strings of `args`, so that vector must not change until the game
    // is started.
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // Returns the error number itself and searches no PATH; main therefore passes an absolute
    // path.
    const int spawned = posix_spawn(&pid, game.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to close, or getline would wait for ever once the game has ended.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + game);
    }

    // The stream takes over the descriptor, so fclose below closes the pipe's read end as well.
    FILE* trace = fdopen(pipeFds[0], "r");
    const std::string& shotTemplate = kShotTemplate.at(weapon.name);
    // Below zero means that no width has been seen yet: the first one is only a starting point,
    // not a hit.
    double width = -1;
    char* buffer = nullptr;
    size_t capacity = 0;
    // getline grows the one buffer as needed and reuses it for each line; it is freed after the
    // loop.
    while (getline(&buffer, &capacity, trace) > 0) {
        // Parses without throwing: a line cut short when the game ends comes back as a discarded
        // value and is skipped.
        const json j = json::parse(buffer, nullptr, false);
        if (!j.is_object()) continue;
        const std::string event = j.value("event", "");
        // Spawns before the finger goes down are not the held weapon's shots and do not count.
        if (event == "spawn" && !shotTemplate.empty() && j.value("template", "") == shotTemplate &&
            j.value("t", 0.0) >= kFingerDown) {
            ++run.shots;
        } else if (event == "ui" && j.value("obj", "") == "imgBossHp") {
            const double now = j.at("size").at(0).get<double>();
            // Only a narrower bar counts: the widths 500, 480, 480, 450 make two hits, and a bar
            // that grows makes none.
            if (width >= 0 && now < width) ++run.hits;
            width = now;
            // An empty bar ends the run only after a hit, so a width of zero at the start, before
            // the bar is filled, is not taken for a kill.
            if (run.hits > 0 && now <= 0) {
                run.killed = true;
                run.timeToKill = j.at("t").get<double>() - kFingerDown;
                break;
            }
        }
    }
    free(buffer);
    // After the killing blow the game would play on to its time limit. If it has already ended,
    // its pid stays reserved until waitpid, so the signal cannot reach another process.
    kill(pid, SIGKILL);
    fclose(trace);
    int status = 0;
    // Collects the ended child; without it each run would leave a zombie behind.
    waitpid(pid, &status, 0);
    // With no shot mark to count, the hits stand in for the shots, which makes hits per shot 1
    // whenever there was a hit.
    if (shotTemplate.empty()) run.shots = run.hits;
    fs::remove(script);
    fs::remove(prefs);
}

// One weapon with one finger on one level, over its seeds. The times cover only the runs that
// killed, the hits per shot all of them.
struct Summary {
    int runs = 0, kills = 0;
    double median = 0, low = 0, high = 0, hitsPerShot = 0;
};

Summary Summarise(const std::vector<const Run*>& runs) {
    Summary s;
    std::vector<double> times;
    long shots = 0, hits = 0;
    for (const Run* r : runs) {
        ++s.runs;
        shots += r->shots;
        hits += r->hits;
        if (!r->killed) continue;
        ++s.kills;
        times.push_back(r->timeToKill);
    }
    if (!times.empty()) {
        std::sort(times.begin(), times.end());
        const size_t n = times.size();
        // Five times give the third; four give the mean of the second and third.
        s.median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
        s.low = times.front();
        s.high = times.back();
    }
    // Pools the counts instead of averaging the runs: 10 hits of 20 shots and 30 of 30 give 0.8,
    // not 0.75. No shots give 0.
    s.hitsPerShot = shots > 0 ? static_cast<double>(hits) / static_cast<double>(shots) : 0;
    return s;
}

// A median is shown only if every run killed; one survivor turns the cell into the count of failed
// runs.
std::string Time(const Summary& s) {
    if (s.kills < s.runs)
        return "no kill in " + Fixed(kMaxHold, 0) + " s (" + std::to_string(s.runs - s.kills) + " of " +
               std::to_string(s.runs) + " runs)";
    return Fixed(s.median, 2);
}

// Shows the runs that did kill even where Time reports failures, and a dash only if there were
// none.
std::string Spread(const Summary& s) {
    if (s.kills == 0) return "-";
    return Fixed(s.low, 2) + " - " + Fixed(s.high, 2);
}

}  // namespace

int main(int argc, char** argv) {
    // Returns 2 for wrong usage and 1 when a run could not be played.
    if (argc < 4 || argc > 6) {
        std::fprintf(stderr, "usage: balance GAME DATA OUT [SEEDS [JOBS]]\n");
        return 2;
    }
    const std::string game = fs::absolute(argv[1]).string();
    const fs::path data = fs::absolute(argv[2]), out = argv[3];
    const int seeds = argc > 4 ? std::stoi(argv[4]) : 5;
    // Half the hardware threads by default; the count may be reported as 0, so at least one worker
    // is kept.
    const int jobs = argc > 5 ? std::stoi(argv[5])
                              : std::max(1, static_cast<int>(std::thread::hardware_concurrency()) / 2);

    const json gameData = ReadJson(data / "GameData.json");
    // GameData names the level file, so the health table measured is the one that the data folder
    // selects.
    const std::vector<int> health = ReadJson(data / (gameData.at("levelData").get<std::string>() + ".json"))
                                        .at("BossHp")
                                        .get<std::vector<int>>();
    std::vector<Weapon> weapons;
    // Weapons stand in the order of the bar, and their index is what a Run stores and the report's
    // rows follow.
    for (const std::string& group : kGroups) {
        const json groupData = ReadJson(data / ("GroupData_" + group + ".json"));
        for (const json& id : groupData.at("WeaponIds")) {
            Weapon w{group, id.get<std::string>()};
            const json d = ReadJson(data / ("WeaponData_" + w.name + ".json"));
            w.damage = d.at("damage").get<int>();
            w.fireRate = d.at("fireRate").get<double>();
            weapons.push_back(w);
        }
    }

    // The full product of the cases: ten levels, eight weapons, two fingers and five seeds would
    // make 800 runs. It must not grow later, since workers write into its elements and the report
    // keeps pointers to them.
    std::vector<Run> runs;
    for (int level = 0; level < static_cast<int>(health.size()); ++level)
        for (size_t w = 0; w < weapons.size(); ++w)
            for (Finger finger : {Finger::Held, Finger::Circling})
                for (int seed = 1; seed <= seeds; ++seed) runs.push_back({level, w, finger, seed});

    // The process id keeps two measurements running at once out of each other's files.
    const fs::path work = fs::temp_directory_path() / ("boss-arena-balance-" + std::to_string(getpid()));
    fs::create_directories(work);
    std::atomic<size_t> next = 0, done = 0;
    std::mutex failure;
    std::string failed;
    std::vector<std::thread> workers;
    for (int i = 0; i < jobs; ++i)
        workers.emplace_back([&] {
            // Each fetch hands out an index once, so no two workers play the same run; the first
            // index past the end stops the worker.
            for (size_t r; (r = next++) < runs.size();) {
                try {
                    Play(game, data, work, weapons, runs[r]);
                } catch (const std::exception& e) {
                    // Workers share this string, so it is written under the lock. A failed run
                    // does not stop the others, and the last message to arrive is the one kept.
                    const std::lock_guard lock(failure);
                    failed = e.what();
                }
                // The line is redrawn in place with a carriage return, so it is left out when the
                // errors go to a file.
                if (isatty(STDERR_FILENO))
                    std::fprintf(stderr, "\rbalance: %zu of %zu runs", ++done, runs.size());
            }
        });
    // After the joins no worker is left, so the results and `failed` can be read without a lock.
    for (std::thread& t : workers) t.join();
    if (isatty(STDERR_FILENO)) std::fprintf(stderr, "\n");
    fs::remove_all(work);
    // One failed run is enough to leave the report unwritten, since its medians would rest on
    // missing measurements.
    if (!failed.empty()) {
        std::fprintf(stderr, "balance: %s\n", failed.c_str());
        return 1;
    }

    std::ostringstream md;
    md << "# Weapon balance\n\n"
       << "Measured by `./dev balance`, which plays the game headless (fixed 1/60 s frames) for every "
          "weapon\n"
       << "on every level of the shipped boss health table, through the game's own script and trace. Each "
          "run\n"
       << "picks the weapon, puts a finger down " << Fixed(kFingerDown, 1) << " s in and holds it until the "
       << "boss's bar is empty; the\n"
       << "time to kill counts from the finger going down. The held finger stays at (" << Fixed(kHoldX, 2)
       << ", " << Fixed(kHoldY, 2) << ") of the screen,\n"
       << "just above the weapon bar; the circling finger goes round (" << Fixed(kCircleX, 2) << ", "
       << Fixed(kCircleY, 2) << ") once every " << Fixed(kCirclePeriod, 0) << " s. Every run is\n"
       << "played on seeds 1 to " << seeds << "; the time is their median, the spread their fastest and "
       << "slowest. Damage per\n"
       << "second is the boss's health over the median time; hits per shot counts the bar's steps against "
          "the\n"
       << "shots fired (projectiles launched, muzzle flashes, zaps; a flame tick is always a hit).\n\n"
       << "Targets: on level 1 every weapon kills in " << Fixed(kMinFirst, 0) << " to " << Fixed(kMaxFirst, 0)
       << " s, and on no level is a weapon more than " << Fixed(kMaxRatio, 0) << " times\nslower than the "
       << "fastest.\n\n";

    // Each breach clears this flag and adds its reason to `checks`, which goes to the end of the
    // report.
    bool within = true;
    std::ostringstream checks;
    for (int level = 0; level < static_cast<int>(health.size()); ++level) {
        md << "## Level " << level + 1 << " (boss health " << health[level] << ")\n\n"
           << "| weapon | damage | fire rate (s) | time to kill, held (s) | spread | damage/s | hits/shot | "
              "time to kill, circling (s) | spread | hits/shot | x fastest |\n"
           << "|---|---|---|---|---|---|---|---|---|---|---|\n";
        // Two passes over the weapons: the first summarises and finds the level's fastest, which
        // the ratio column of the second needs.
        std::vector<std::pair<Summary, Summary>> rows;
        // Zero in `fastest` means that no median has been taken yet.
        double fastest = 0, slowest = 0;
        for (size_t w = 0; w < weapons.size(); ++w) {
            std::vector<const Run*> held, circling;
            for (const Run& r : runs)
                if (r.level == level && r.weapon == w)
                    (r.finger == Finger::Held ? held : circling).push_back(&r);
            rows.push_back({Summarise(held), Summarise(circling)});
            // Goes over the row just added by pointer; the pointers are not kept, because the next
            // push_back may move the rows.
            for (const auto& [s, finger] :
                 {std::pair{&rows.back().first, "held"}, {&rows.back().second, "circling"}}) {
                // A weapon that fails even one seed breaks the target and is left out of fastest
                // and slowest, as its median would cover only the runs that killed.
                if (s->kills < s->runs) {
                    within = false;
                    checks << "- level " << level + 1 << ": " << weapons[w].name << ", " << finger
                           << ", does not always kill in " << Fixed(kMaxHold, 0) << " s\n";
                    continue;
                }
                // Held and circling medians compete together, so a level has one fastest time for
                // both fingers.
                fastest = fastest == 0 ? s->median : std::min(fastest, s->median);
                slowest = std::max(slowest, s->median);
                // Index 0 is the level printed as 1; exactly 8 or exactly 25 seconds still passes.
                if (level == 0 && (s->median < kMinFirst || s->median > kMaxFirst)) {
                    within = false;
                    checks << "- level 1: " << weapons[w].name << ", " << finger << ", takes "
                           << Fixed(s->median, 2) << " s\n";
                }
            }
        }
        for (size_t w = 0; w < weapons.size(); ++w) {
            const auto& [held, circling] = rows[w];
            // 3000 health and a median of 12 s give 250. The division is in floating point because
            // the median is a double; a weapon that does not kill in each held run shows 0.
            const double dps = held.kills == held.runs && held.median > 0 ? health[level] / held.median : 0;
            const bool bothKill = held.kills == held.runs && circling.kills == circling.runs;
            // Judges a weapon by its slower finger: medians of 12 and 15 s against a fastest of 6
            // give 2.50. Unless both fingers kill in each run there is a dash.
            const std::string ratio =
                bothKill && fastest > 0 ? Fixed(std::max(held.median, circling.median) / fastest, 2) : "-";
            md << "| " << weapons[w].name << " | " << weapons[w].damage << " | "
               << Fixed(weapons[w].fireRate, 2) << " | " << Time(held) << " | " << Spread(held) << " | "
               << Fixed(dps, 0) << " | " << Fixed(held.hitsPerShot, 2) << " | " << Time(circling) << " | "
               << Spread(circling) << " | " << Fixed(circling.hitsPerShot, 2) << " | " << ratio << " |\n";
        }
        // Compares by multiplying, so exactly three times as slow still passes, and a level on
        // which nothing counted is skipped.
        if (fastest > 0 && slowest > kMaxRatio * fastest) {
            within = false;
            checks << "- level " << level + 1 << ": the slowest weapon takes " << Fixed(slowest / fastest, 2)
                   << " times as long as the fastest\n";
        }
        md << "\n";
    }
    md << (within ? "Every weapon is within the targets.\n" : "Outside the targets:\n\n" + checks.str());
    std::ofstream(out) << md.str();
    // Missing the targets is a result, not a failure: it is printed and written, and the exit code
    // stays 0.
    std::printf("balance: wrote %s (%zu runs); %s\n", out.string().c_str(), runs.size(),
                within ? "within the targets" : "outside the targets");
    return 0;
}
