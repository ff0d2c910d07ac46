// Any bytes as the preference file: loaded whole, or moved aside with the store left empty. What
// loads must read back the file's values, and again after a save.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/log/log.hpp"
#include "engine/prefs/prefs_store.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        engine::Log::SetStderrEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "boss_arena_fuzz_prefs_XXXXXX").string();
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern);
    }();
    return folder;
}

bool ReadsBack(const engine::PrefsStore& store, const nlohmann::json& values) {
    for (const auto& [key, value] : values.items())
        if (!store.Has(key) || store.Get(key) != value.get<int>()) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path file = Folder() / "prefs.json";
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::ofstream(file, std::ios::binary) << text;
    {
        engine::PrefsStore store(file);
        if (fs::exists(file)) {
            // Kept, so it was a JSON object of ints.
            const auto values = nlohmann::json::parse(text, nullptr, false);
            if (!values.is_object() || !ReadsBack(store, values)) std::abort();
            store.Save();
            if (!ReadsBack(engine::PrefsStore(file), values)) std::abort();
        } else if (!fs::exists(file.string() + ".corrupt")) {
            std::abort();
        }
    }
    for (const auto& entry : fs::directory_iterator(Folder())) fs::remove(entry.path());
    return 0;
}
