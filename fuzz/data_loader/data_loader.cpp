// The shipped data with one asset's file replaced by the input: its first line names the asset
// ("GameConfig", "WeaponData_Ak" ...), the rest is the file's text. The loader must give the assets
// or exactly one line saying what is wrong, and never throw.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include "engine/log/log.hpp"
#include "game/data_loader.hpp"
#include "support/stand_in_content.hpp"

namespace {

namespace fs = std::filesystem;
using Texts = std::map<std::string, std::string, std::less<>>;

const Texts& Shipped() {
    static const Texts texts = [] {
        engine::Log::SetStderrEnabled(false);
        Texts out;
        const fs::path folder = fs::path(__FILE__).parent_path() / ".." / ".." / "assets" / "data";
        for (const auto& entry : fs::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            out[entry.path().stem().string()] = {std::istreambuf_iterator<char>(in), {}};
        }
        if (out.empty()) std::abort();
        return out;
    }();
    return texts;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const ContentCatalog content = testing_support::StandInContent();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const auto newline = input.find('\n');
    if (newline == std::string::npos) return 0;
    Texts texts = Shipped();
    texts[input.substr(0, newline)] = input.substr(newline + 1);
    const DataLoadResult result = LoadGameAssets(texts, content);
    if (result.assets.has_value() == !result.error.empty()) std::abort();
    if (result.error.find('\n') != std::string::npos) std::abort();
    return 0;
}
