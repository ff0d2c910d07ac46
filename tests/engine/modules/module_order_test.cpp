// The engine's modules include one another in one direction only: the order in engine/README.md.
// The tree's folders do too, floor by floor: the order in the README's layout, where folders in
// braces share a floor and none of them includes another both ways. Platform headers stay below the
// game: no header of a game folder reaches SDL's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The modules as listed in the README under `engineDir`, lowest first.
std::vector<std::string> ModuleOrder(const fs::path& engineDir) {
    // A README that cannot be opened yields no lines, so the order comes back empty and
    // OrderBreaches then reports every folder as unlisted.
    std::ifstream readme(engineDir / "README.md");
    // Anchored at the start of the line, so only a list item of this exact shape counts: "- `low/`
    // — first" gives "low". A name holding a digit or a capital does not match.
    const std::regex entry(R"(^- `([a-z_]+)/`)");
    std::vector<std::string> order;
    std::smatch m;
    for (std::string line; std::getline(readme, line);)
        if (std::regex_search(line, m, entry)) order.push_back(m[1]);
    return order;
}

// One line per folder missing from the order and per include that does not point to a lower module.
std::vector<std::string> OrderBreaches(const fs::path& engineDir) {
    std::map<std::string, size_t> rank;
    const std::vector<std::string> order = ModuleOrder(engineDir);
    // A module's rank is its position in the list, so a lower number means a lower module. A name
    // listed twice keeps its later position.
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    std::vector<std::string> breaches;
    const std::regex include(R"(^\s*#\s*include\s*"engine/([a-z_]+)/)");
    for (const fs::directory_entry& dir : fs::directory_iterator(engineDir)) {
        if (!dir.is_directory()) continue;
        const std::string module = dir.path().filename();
        // An unlisted folder gets one line and its files are not read. The continue also
        // guarantees that rank[module] below finds an existing entry instead of inserting a 0.
        if (!rank.contains(module)) {
            breaches.push_back(module + "/ is not in the order");
            continue;
        }
        // Files in nested folders answer for the top folder: high/deep/e.hpp is judged as part of
        // high. There is no filter on the extension here, unlike in FloorBreaches.
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(dir)) {
            std::ifstream in(file.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);) {
                // The match points into `line`, so m[1] has to be used before the next getline
                // overwrites it.
                if (!std::regex_search(line, m, include) || m[1] == module) continue;
                const auto to = rank.find(m[1]);
                // A module missing from the order is as much a breach as a higher one. Equal ranks
                // cannot occur here, since includes within the module were skipped above.
                if (to == rank.end() || to->second > rank[module])
                    breaches.push_back(fs::relative(file.path(), engineDir).string() + " includes " +
                                       m[1].str() + "/");
            }
        }
    }
    // Directory iteration has no fixed order; sorting lets the tests compare against a literal
    // list.
    std::sort(breaches.begin(), breaches.end());
    return breaches;
}

// The folders in the README's dependency chain (`app -> content -> {a, b} -> core -> engine`), each
// with its floor: 0 for the last, counting up towards the first.
std::map<std::string, size_t> FolderFloors(const fs::path& readmePath) {
    std::ifstream readme(readmePath);
    // Needs backquotes around the chain and at least one arrow, so a lone `name` in the text is
    // passed over. Group 1 is the chain without its backquotes.
    const std::regex chain(R"(`([a-z_]+( -> (\{[a-z_, ]+\}|[a-z_]+))+)`)");
    const std::regex name(R"([a-z_]+)");
    std::vector<std::vector<std::string>> floors;
    std::smatch m;
    for (std::string line; std::getline(readme, line);) {
        if (!std::regex_search(line, m, chain)) continue;
        const std::string text = m[1];
        size_t from = 0;
        // Cuts the text at each arrow. For "top -> {left, right} -> low", 27 characters long,
        // `from` takes the values 0, 7 and 24, then 31, which ends the loop.
        while (from <= text.size()) {
            // After the last arrow find returns npos, which min turns into the end of the text, so
            // the last part is taken whole.
            const size_t to = std::min(text.find(" -> ", from), text.size());
            const std::string part = text.substr(from, to - from);
            std::vector<std::string>& floor = floors.emplace_back();
            // Picks out the names and drops braces, commas and spaces, so "{left, right}" fills
            // one floor with two folders. The iterator refers into `part`, which therefore has to
            // be a named string.
            for (std::sregex_iterator it(part.begin(), part.end(), name), end; it != end; ++it)
                floor.push_back(it->str());
            from = to + 4;
        }
        // Only the first line with a chain counts; later ones are ignored.
        break;
    }
    std::map<std::string, size_t> rank;
    // The chain is written from the top down, so the index is reversed: of three floors, top gets
    // 2, left and right get 1 and low gets 0. With no chain found the loop does not run and the
    // map stays empty.
    for (size_t i = 0; i < floors.size(); ++i)
        for (const std::string& folder : floors[i]) rank[folder] = floors.size() - 1 - i;
    return rank;
}

bool IsSource(const fs::path& file) {
    const std::string ext = file.extension().string();
    return ext == ".hpp" || ext == ".cpp" || ext == ".h";
}

// One line per include that points to a folder on a higher floor, and per file that includes a
// folder of its own floor that includes its folder back.
std::vector<std::string> FloorBreaches(const fs::path& sourceDir, const std::map<std::string, size_t>& rank) {
    // Captures the first folder of a quoted path. A quoted include without a slash, such as one of
    // a neighbouring file, does not match and is not judged.
    const std::regex include(R"(^\s*#\s*include\s*"([a-z_]+)/)");
    std::vector<std::string> breaches;
    // Includes along a floor cannot be judged while scanning, because the folder that includes
    // back may be read later. They are collected under {from, to} and settled after the loop.
    std::map<std::pair<std::string, std::string>, std::set<std::string>> sideways;  // files by pair
    for (const auto& [folder, floor] : rank) {
        // Checked first because the directory iterator throws on a missing folder.
        if (!fs::is_directory(sourceDir / folder)) {
            breaches.push_back(folder + "/ is in the order but not in the tree");
            continue;
        }
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(sourceDir / folder)) {
            if (!file.is_regular_file() || !IsSource(file.path())) continue;
            const std::string where = fs::relative(file.path(), sourceDir).string();
            std::ifstream in(file.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);) {
                if (!std::regex_search(line, m, include) || m[1] == folder) continue;
                const auto to = rank.find(m[1]);
                // A folder outside the chain is no breach here, whereas OrderBreaches reports an
                // unlisted module.
                if (to == rank.end()) continue;
                if (to->second > floor)
                    breaches.push_back(where + " includes " + m[1].str() + "/ on a higher floor");
                else if (to->second == floor)
                    sideways[{folder, m[1]}].insert(where);
            }
        }
    }
    for (const auto& [pair, files] : sideways) {
        const auto& [from, to] = pair;
        // Both directions must be present. Each direction is its own entry in the map, so when
        // left and right include each other, the files on both sides are reported.
        if (!sideways.contains({to, from})) continue;
        for (const std::string& file : files)
            breaches.push_back(file + " includes " + to + "/, which includes " + from + "/");
    }
    std::sort(breaches.begin(), breaches.end());
    return breaches;
}

// One line per header of `folders` that reaches a platform header (<SDL...>) through the tree's own
// includes, naming the first file on the way that includes it.
std::vector<std::string> PlatformReaches(const fs::path& sourceDir, const std::vector<std::string>& folders) {
    // The raw string needs its own delimiter, since the pattern contains a parenthesis followed by
    // a quote, which would end a plain one.
    const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    const std::regex platform(R"(^\s*#\s*include\s*<SDL)");
    std::map<std::string, std::vector<std::string>> includes;  // by path from the source root
    std::set<std::string> direct;                              // those that include SDL themselves
    // Reads a file at most once for the whole run: headers share what they include, and the entry
    // in `includes` marks a path as done even when it includes nothing.
    const auto scan = [&](const std::string& path) {
        if (includes.contains(path)) return;
        std::vector<std::string>& out = includes[path];
        std::ifstream in(sourceDir / path);
        std::smatch m;
        for (std::string line; std::getline(in, line);) {
            if (std::regex_search(line, platform)) direct.insert(path);
            // Only a path that exists from the source root is followed. System headers and paths
            // relative to the including file lead nowhere in this search.
            if (std::regex_search(line, m, quoted) && fs::is_regular_file(sourceDir / m[1].str()))
                out.push_back(m[1]);
        }
    };
    std::vector<std::string> breaches;
    for (const std::string& folder : folders) {
        // Skipped without a word; FloorBreaches is what reports a folder missing from the tree.
        if (!fs::is_directory(sourceDir / folder)) continue;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(sourceDir / folder)) {
            if (!file.is_regular_file() || file.path().extension() != ".hpp") continue;
            const std::string header = fs::relative(file.path(), sourceDir).string();
            std::vector<std::string> todo{header};
            // Each path is queued once per header, so circular includes end the search instead of
            // looping.
            std::set<std::string> seen{header};
            while (!todo.empty()) {
                const std::string at = todo.back();
                todo.pop_back();
                scan(at);
                // The header itself is the first path examined, so one that includes SDL directly
                // is reported as reaching it through itself. The break keeps it to one line per
                // header.
                if (direct.contains(at)) {
                    breaches.push_back(header + " reaches SDL through " + at);
                    break;
                }
                for (const std::string& next : includes[at])
                    if (seen.insert(next).second) todo.push_back(next);
            }
        }
    }
    std::sort(breaches.begin(), breaches.end());
    return breaches;
}

// The temporary stream closes at the end of the statement, so the text is on disk before the
// caller scans the folder.
void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

TEST(ModuleOrderTest, AnIncludeUpTheOrderOrAnUnlistedModuleIsABreach) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("boss_arena_modules_" + std::to_string(::getpid()));
    Write(dir / "README.md", "# engine\n\n- `low/` — first\n- `high/` — second\n");
    Write(dir / "low/a.hpp", "#include \"engine/low/b.hpp\"\n#include <vector>\n");
    Write(dir / "high/c.cpp", "#include \"engine/low/a.hpp\"\n");
    EXPECT_EQ(OrderBreaches(dir), std::vector<std::string>{}) << "down and within a module are fine";

    // The included files need not exist, since only the text of the include counts. The spaces
    // around the # in the next file check that the pattern allows them.
    Write(dir / "low/d.cpp", "#include \"engine/high/c.hpp\"\n");
    Write(dir / "high/deep/e.hpp", "  #  include \"engine/ghost/f.hpp\"\n");
    Write(dir / "stray/g.hpp", "\n");
    EXPECT_EQ(OrderBreaches(dir),
              (std::vector<std::string>{"high/deep/e.hpp includes ghost/", "low/d.cpp includes high/",
                                        "stray/ is not in the order"}));
    fs::remove_all(dir);
}

TEST(ModuleOrderTest, TheEngineKeepsItsOrder) {
    const char* source = std::getenv("BOSS_ARENA_SOURCE");
    ASSERT_NE(source, nullptr) << "BOSS_ARENA_SOURCE names the source tree";
    const fs::path engineDir = fs::path(source) / "engine";
    ASSERT_GE(ModuleOrder(engineDir).size(), 2u) << "engine/README.md lists the modules";
    EXPECT_EQ(OrderBreaches(engineDir), std::vector<std::string>{});
}

TEST(FloorOrderTest, AnIncludeUpAFloorOrBothWaysAlongOneIsABreach) {
    const fs::path dir = fs::temp_directory_path() / ("boss_arena_floors_" + std::to_string(::getpid()));
    Write(dir / "README.md", "Dependencies: `top -> {left, right} -> low`.\n");
    const std::map<std::string, size_t> floors = FolderFloors(dir / "README.md");
    EXPECT_EQ(floors, (std::map<std::string, size_t>{{"top", 2}, {"left", 1}, {"right", 1}, {"low", 0}}));
    Write(dir / "low/a.hpp", "#include <vector>\n#include \"low/b.hpp\"\n");
    Write(dir / "left/c.cpp",
          "#include \"low/a.hpp\"\n#include \"right/d.hpp\"\n#include \"support/x.hpp\"\n");
    Write(dir / "right/d.hpp", "#include \"low/a.hpp\"\n");
    Write(dir / "top/e.cpp", "#include \"left/c.hpp\"\n#include \"low/a.hpp\"\n");
    EXPECT_EQ(FloorBreaches(dir, floors), std::vector<std::string>{})
        << "down, within a folder, one way along a floor and to folders outside the order are fine";

    Write(dir / "low/f.cpp", "#include \"top/g.hpp\"\n");
    Write(dir / "right/deep/h.cpp", "  #  include \"left/i.hpp\"\n");
    EXPECT_EQ(FloorBreaches(dir, floors),
              (std::vector<std::string>{"left/c.cpp includes right/, which includes left/",
                                        "low/f.cpp includes top/ on a higher floor",
                                        "right/deep/h.cpp includes left/, which includes right/"}));
    fs::remove_all(dir / "top");
    // The floors still come from the README read earlier, so `top` stays in the order after its
    // folder is gone, and its line sorts last.
    EXPECT_EQ(FloorBreaches(dir, floors).front(), "left/c.cpp includes right/, which includes left/");
    EXPECT_EQ(FloorBreaches(dir, floors).back(), "top/ is in the order but not in the tree");
    fs::remove_all(dir);
}

TEST(FloorOrderTest, AHeaderThatReachesSdlThroughTheTreeIsABreach) {
    const fs::path dir = fs::temp_directory_path() / ("boss_arena_platform_" + std::to_string(::getpid()));
    Write(dir / "base/sdl_sink.hpp", "#include <SDL_events.h>\n");
    Write(dir / "base/listener.hpp", "#include <vector>\n");
    Write(dir / "base/input.hpp", "#include \"base/listener.hpp\"\n#include \"base/sdl_sink.hpp\"\n");
    // The header includes itself, which would never finish without the `seen` set.
    Write(dir / "game/clean.hpp", "#include \"base/listener.hpp\"\n#include \"game/clean.hpp\"\n");
    Write(dir / "game/uses_input.cpp", "#include \"base/input.hpp\"\n");
    EXPECT_EQ(PlatformReaches(dir, {"game"}), std::vector<std::string>{})
        << "a header on clean ones, however circular, and a source file that reaches SDL are fine";

    // The last include is followed first: input.hpp, then sdl_sink.hpp, which is the file named in
    // the breach.
    Write(dir / "game/deep/handler.hpp", "#include \"game/clean.hpp\"\n#include \"base/input.hpp\"\n");
    Write(dir / "game/own.hpp", "#include <SDL.h>\n");
    EXPECT_EQ(PlatformReaches(dir, {"game"}),
              (std::vector<std::string>{"game/deep/handler.hpp reaches SDL through base/sdl_sink.hpp",
                                        "game/own.hpp reaches SDL through game/own.hpp"}));
    fs::remove_all(dir);
}

TEST(FloorOrderTest, TheTreeKeepsItsFloorsAndItsPlatformBelowTheGame) {
    const char* source = std::getenv("BOSS_ARENA_SOURCE");
    ASSERT_NE(source, nullptr) << "BOSS_ARENA_SOURCE names the source tree";
    // Without a chain in the README this map is empty and both checks below would pass with
    // nothing examined. The list of expected folders rules that out.
    const std::map<std::string, size_t> floors = FolderFloors(fs::path(source) / "README.md");
    for (const char* folder :
         {"engine", "core", "vocab", "boss", "weapons", "ui", "sound", "overlay", "game", "content", "app"})
        EXPECT_TRUE(floors.contains(folder)) << folder << "/ is in the README's order";
    EXPECT_EQ(FloorBreaches(source, floors), std::vector<std::string>{});
    // The window and its events are the engine's back ends' and the app's, which runs the window.
    std::vector<std::string> game;
    for (const auto& [folder, floor] : floors)
        if (folder != "engine" && folder != "app") game.push_back(folder);
    EXPECT_EQ(PlatformReaches(source, game), std::vector<std::string>{});
}

}  // namespace
