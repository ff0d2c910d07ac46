// The engine's modules include one another in one direction only: the order in engine/README.md.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The modules as listed in the README under `engineDir`, lowest first.
std::vector<std::string> ModuleOrder(const fs::path& engineDir) {
    // If the README cannot be opened, the loop reads nothing and the order comes back empty.
    std::ifstream readme(engineDir / "README.md");
    // Only list items that start a line with a backquoted folder name and a slash count, so "-
    // `low/` — first" yields "low".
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
    // A higher rank means a higher module, which may include those with a lower rank.
    for (size_t i = 0; i < order.size(); ++i) rank[order[i]] = i;
    std::vector<std::string> breaches;
    // Matches quoted includes that begin with engine/ and captures the module name; angle-bracket
    // includes and other paths are passed over.
    const std::regex include(R"(^\s*#\s*include\s*"engine/([a-z_]+)/)");
    for (const fs::directory_entry& dir : fs::directory_iterator(engineDir)) {
        if (!dir.is_directory()) continue;
        const std::string module = dir.path().filename();
        // Skipping the folder here also keeps rank[module] below from inserting an unlisted name
        // with rank 0, which would make it look like the lowest module.
        if (!rank.contains(module)) {
            breaches.push_back(module + "/ is not in the order");
            continue;
        }
        // Files in nested folders count towards the top folder, and every file is read whatever
        // its extension.
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(dir)) {
            std::ifstream in(file.path());
            std::smatch m;
            for (std::string line; std::getline(in, line);) {
                if (!std::regex_search(line, m, include) || m[1] == module) continue;
                const auto to = rank.find(m[1]);
                // An include of a module that the README does not list is a breach as well, since
                // it has no rank to compare.
                if (to == rank.end() || to->second > rank[module])
                    breaches.push_back(fs::relative(file.path(), engineDir).string() + " includes " +
                                       m[1].str() + "/");
            }
        }
    }
    // Directory iteration has no fixed order, so sorting is what lets the test compare against an
    // exact list.
    std::sort(breaches.begin(), breaches.end());
    return breaches;
}

void Write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    // The temporary stream closes at the end of the statement, so the text is written out before
    // OrderBreaches reads it.
    std::ofstream(path) << text;
}

TEST(ModuleOrderTest, AnIncludeUpTheOrderOrAnUnlistedModuleIsABreach) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const fs::path dir = fs::temp_directory_path() / ("boss_arena_modules_" + std::to_string(::getpid()));
    Write(dir / "README.md", "# engine\n\n- `low/` — first\n- `high/` — second\n");
    Write(dir / "low/a.hpp", "#include \"engine/low/b.hpp\"\n#include <vector>\n");
    Write(dir / "high/c.cpp", "#include \"engine/low/a.hpp\"\n");
    EXPECT_EQ(OrderBreaches(dir), std::vector<std::string>{}) << "down and within a module are fine";

    Write(dir / "low/d.cpp", "#include \"engine/high/c.hpp\"\n");
    // Covers three things at once: a nested folder, spaces around the # sign, and a module that
    // exists nowhere.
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
    // Stops early if the list was not found or its format changed, instead of reporting each
    // folder as unlisted.
    ASSERT_GE(ModuleOrder(engineDir).size(), 2u) << "engine/README.md lists the modules";
    EXPECT_EQ(OrderBreaches(engineDir), std::vector<std::string>{});
}

}  // namespace
