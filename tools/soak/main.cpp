// The soak's two halves (./dev soak):
//   soak script SEED SECONDS          a bot's input script for SECONDS of play, from SEED
//   soak check SCRIPT TRACE DATA RSS  the trace of that script's run, checked; RSS holds "seconds kB"
//                                     samples of the game's resident memory
// The bot switches groups and weapons (also while it fires), holds up to five fingers at once,
// pauses and resumes, and presses Continue; every round ends with all fingers up for a while,
// which is when the check looks for a weapon still firing or a held sound still playing.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

constexpr double kDt = 0.016666667;  // the soak's --fixed-dt
// Frames after the last finger lifts in which a shot of that frame may still land.
constexpr long kGraceFrames = 2;
constexpr long kLiveBound = 1000;
// Resident memory at the end may exceed that after warm-up by this share and this much.
constexpr double kMemoryGrowth = 0.10;
constexpr double kMemorySlackMb = 32;
// The sounds a held finger keeps playing, besides any looping one.
const std::set<std::string> kHeldClips = {"Ak", "Flame"};

struct Group {
    const char* name;
    std::vector<const char*> weapons;
};
const std::vector<Group> kGroups = {{"Bullet", {"Ak", "Pistol"}},
                                    {"Brush", {"Fire", "Electric"}},
                                    {"Chair", {"Rocket"}},
                                    {"Clown", {"Bee", "VampireTeeth"}},
                                    {"Shuriken", {"WaterMelon"}}};

struct Line {
    double t;
    json j;
};

int Script(unsigned long long seed, double seconds) {
    std::mt19937_64 rng(seed);
    auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    auto chance = [&](double p) { return uniform(0, 1) < p; };
    auto pick = [&rng](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    auto round3 = [](double t) { return std::round(t * 1000) / 1000; };
    auto print = [&](double t, json j) {
        j["t"] = round3(t);
        std::cout << j.dump() << '\n';
    };
    auto switchWeapon = [&](std::vector<Line>& out, double t) {
        const Group& g = kGroups[pick(kGroups.size())];
        out.push_back({t, {{"click", std::string("GroupItem_") + g.name}}});
        out.push_back({t + 0.05, {{"click", std::string("WeaponItem_") + g.weapons[pick(g.weapons.size())]}}});
    };
    double t = 0.5;
    while (t < seconds) {
        std::vector<Line> round;
        if (chance(0.3)) {
            switchWeapon(round, t);
            t += 0.2;
        }
        const int fingers = 1 + static_cast<int>(pick(5));
        const double length = uniform(0.3, 4.0);
        for (int id = 0; id < fingers; ++id) {
            const double down = t + uniform(0, length / 2), up = down + uniform(0.1, length / 2);
            auto at = [&](const char* phase, double when) {
                return Line{when, {{"touch", phase}, {"id", id}, {"x", round3(uniform(0.15, 0.85))}, {"y", round3(uniform(0.35, 0.85))}}};
            };
            round.push_back(at("down", down));
            for (int m = static_cast<int>(pick(7)); m > 0; --m) round.push_back(at("move", uniform(down, up)));
            round.push_back(at("up", up));
        }
        // A switch while a finger fires.
        if (chance(0.2)) switchWeapon(round, t + uniform(0, length / 2));
        std::stable_sort(round.begin(), round.end(), [](const Line& a, const Line& b) { return a.t < b.t; });
        for (Line& line : round) print(line.t, line.j);
        t = round.back().t + uniform(0.3, 1.5);
        if (chance(0.1)) {
            print(t, {{"app", "pause"}});
            t += uniform(0.2, 1.5);
            print(t, {{"app", "resume"}});
            t += 0.1;
        }
        if (chance(0.4)) {
            print(t, {{"click", "ContinueButton"}});
            t += 0.1;
        }
    }
    print(std::max(t, seconds), {{"app", "quit"}});
    return 0;
}

// Frames in which every finger of the script is up, as [first, next down).
std::vector<std::pair<long, long>> AllUp(const std::string& scriptPath) {
    std::ifstream in(scriptPath);
    std::set<int> down;
    std::vector<std::pair<long, long>> spans;
    for (std::string text; std::getline(in, text);) {
        const json j = json::parse(text);
        if (!j.contains("touch")) continue;
        const long frame = std::lround(j.at("t").get<double>() / kDt);
        const std::string phase = j.at("touch");
        if (phase == "down") {
            if (down.empty() && !spans.empty()) spans.back().second = frame;
            down.insert(j.at("id").get<int>());
        } else if (phase == "up") {
            down.erase(j.at("id").get<int>());
            if (down.empty()) spans.push_back({frame, -1});
        }
    }
    return spans;
}

int Check(const std::string& scriptPath, const std::string& tracePath, const std::string& dataDir,
          const std::string& rssPath) {
    const auto spans = AllUp(scriptPath);
    std::set<std::string> shots = {"PrefabRayTrail"};
    const json pooler = json::parse(std::ifstream(dataDir + "/ObjectPooler.json"));
    for (const json& name : pooler.at("BulletList"))
        if (name.is_string()) shots.insert(name.get<std::string>());

    std::vector<std::string> faults;
    auto fault = [&faults](std::string what) {
        if (faults.size() < 20) faults.push_back(std::move(what));
    };
    std::map<std::string, long> live;
    std::map<std::string, std::pair<std::string, long>> held;  // source -> clip, frame started
    long lines = 0, frame = 0, spawns = 0, destroys = 0, liveNow = 0, liveMax = 0, errors = 0, levelsWon = 0;
    int level = -1;
    size_t span = 0;
    bool spanChecked = false;
    std::ifstream trace(tracePath);
    for (std::string text; std::getline(trace, text);) {
        ++lines;
        const json j = json::parse(text, nullptr, false);
        if (!j.is_object()) {
            fault("line " + std::to_string(lines) + " is not a JSON object");
            continue;
        }
        frame = j.value("frame", frame);
        while (span < spans.size() && spans[span].second >= 0 && frame >= spans[span].second) {
            ++span;
            spanChecked = false;
        }
        const bool allUp = span < spans.size() && frame > spans[span].first + kGraceFrames;
        if (allUp && !spanChecked) {
            spanChecked = true;
            for (const auto& [source, clip] : held)
                fault("frame " + std::to_string(frame) + ": \"" + clip.first + "\" on " + source +
                      " plays on after every finger lifted at frame " + std::to_string(spans[span].first));
        }
        const std::string event = j.value("event", "");
        const std::string what = "frame " + std::to_string(frame) + ": ";
        if (event == "spawn") {
            ++spawns;
            liveMax = std::max(liveMax, ++liveNow);
            ++live[j.value("obj", "")];
            if (allUp && shots.contains(j.value("template", "")))
                fault(what + j.value("template", "") + " fired with every finger up since frame " +
                      std::to_string(spans[span].first));
        } else if (event == "destroy") {
            // The parts of a spawned object (a melon's halves) go with their own lines.
            if (long& count = live[j.value("obj", "")]; count > 0) {
                --count;
                --liveNow;
                ++destroys;
            }
        } else if (event == "trigger") {
            const json& trigger = j["trigger"];
            if (allUp && trigger.is_string() && trigger.get<std::string>().starts_with("Shot"))
                fault(what + "trigger " + trigger.get<std::string>() + " on " + j.value("obj", "") +
                      " with every finger up since frame " + std::to_string(spans[span].first));
        } else if (event == "sound") {
            const std::string source = j.value("source", ""), clip = j.value("clip", ""), op = j.value("op", "");
            const bool holds = clip != "Music" && (j.value("loop", false) || kHeldClips.contains(clip));
            // A one-shot of another clip plays over the held one; a play replaces it.
            if (op == "stop" || (op == "play" && !holds)) {
                held.erase(source);
            } else if (holds) {
                held[source] = {clip, frame};
            }
        } else if (event == "prefs" && j.value("key", "") == "g_l") {
            const int value = j.value("value", 0);
            if (level >= 0 && value > level) levelsWon += value - level;
            level = std::max(level, value);
        } else if (event == "log" && j.value("level", "") == "error") {
            ++errors;
            fault(what + "error logged: " + j.value("msg", ""));
        }
    }

    std::vector<std::pair<double, double>> rss;  // seconds, MB
    std::ifstream samples(rssPath);
    for (double s, kb; samples >> s >> kb;) rss.push_back({s, kb / 1024});
    double start = 0, warm = 0, end = 0;
    if (rss.size() >= 4) {
        start = rss.front().second;
        // Warmed up after a quarter of the run: pools, caches and the sanitizer's quarantine are full.
        warm = rss[rss.size() / 4].second;
        end = rss.back().second;
        if (end > warm * (1 + kMemoryGrowth) + kMemorySlackMb)
            fault("memory grew from " + std::to_string(warm) + " MB after warm-up to " + std::to_string(end) + " MB");
    } else {
        fault("fewer than four memory samples");
    }
    if (liveNow > kLiveBound) fault(std::to_string(liveNow) + " objects live at the end, over " + std::to_string(kLiveBound));
    if (lines == 0) fault("the trace is empty");

    std::printf("soak: %ld frames (%.0f s of game time), %ld trace lines, %ld levels won (g_l %d), %ld spawns, "
                "%ld destroyed, %ld live at the end (at most %ld at once), memory %.0f MB at start, %.0f MB after "
                "warm-up, %.0f MB at the end, %ld errors logged\n",
                frame, frame * kDt, lines, levelsWon, level, spawns, destroys, liveNow, liveMax, start, warm, end, errors);
    for (const std::string& f : faults) std::printf("soak: FAULT %s\n", f.c_str());
    return faults.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 3 && args[0] == "script") return Script(std::stoull(args[1]), std::stod(args[2]));
    if (args.size() == 5 && args[0] == "check") return Check(args[1], args[2], args[3], args[4]);
    std::fprintf(stderr, "usage: soak script SEED SECONDS | soak check SCRIPT TRACE DATA RSS\n");
    return 2;
}
