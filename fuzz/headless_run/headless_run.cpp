// A whole headless run on fuzzed data: the shipped data folder with one file replaced by the input
// (its first line names the asset, "GameConfig", "LevelData" ..., the rest is the file's text), then
// forty frames of a finger firing each group's first weapon at the boss. The game must play them
// (exit 0) or refuse the data (exit 2); a crash, a sanitizer report or any other exit is a finding.
#include <stdio.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/command_line.hpp"
#include "app/runner.hpp"
#include "engine/log/log.hpp"

namespace {

namespace fs = std::filesystem;

constexpr const char* kNameLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_";

struct Folder {
    fs::path root, data;
    app::Options options;
};

const Folder& Setup() {
    static const Folder folder = [] {
        engine::Log::SetStderrEnabled(false);
        // The run's own report line, once per input, says nothing here.
        if (!std::freopen("/dev/null", "w", stdout)) std::abort();
        std::string pattern = (fs::temp_directory_path() / "boss_arena_fuzz_run_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        Folder f;
        f.root = pattern;
        f.data = f.root / "data";
        fs::copy(fs::path(__FILE__).parent_path() / ".." / ".." / "assets" / "data", f.data);
        std::ofstream(f.root / "fire.jsonl") << "{\"t\":0.05,\"click\":\"GroupItem_Bullet\"}\n"
                                                "{\"t\":0.1,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.55}\n"
                                                "{\"t\":0.3,\"click\":\"GroupItem_Chair\"}\n"
                                                "{\"t\":0.4,\"touch\":\"move\",\"id\":0,\"x\":0.4,\"y\":0.6}\n"
                                                "{\"t\":0.5,\"touch\":\"up\",\"id\":0,\"x\":0.4,\"y\":0.6}\n";
        f.options = app::ParseCommandLine({"--headless", "--frames", "40", "--fixed-dt", "0.016666667", "--seed", "3",
                                           "--data", f.data.string(), "--prefs", (f.root / "prefs.json").string(),
                                           "--script", (f.root / "fire.jsonl").string()});
        return f;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const Folder& folder = Setup();
    const std::string input(reinterpret_cast<const char*>(bytes), size);
    const auto newline = input.find('\n');
    if (newline == std::string::npos || newline == 0) return 0;
    // The loader reads only files named as assets are.
    const std::string asset = input.substr(0, newline);
    if (asset.size() > 64 || asset.find_first_not_of(kNameLetters) != std::string::npos) return 0;
    const fs::path file = folder.data / (asset + ".json");
    std::ifstream in(file, std::ios::binary);
    const bool shipped = in.good();
    const std::string original{std::istreambuf_iterator<char>(in), {}};
    std::ofstream(file, std::ios::binary | std::ios::trunc) << input.substr(newline + 1);

    const int code = app::Run(folder.options);

    if (shipped) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << original;
    } else {
        fs::remove(file);
    }
    for (const auto& entry : fs::directory_iterator(folder.root))
        if (entry.path().filename().string().starts_with("prefs.json")) fs::remove(entry.path());
    if (code != 0 && code != 2) std::abort();
    return 0;
}
