/*
 * Chooses a folder by trying the environment, then the user-dirs file, then an existing Pictures
 * folder, and falls back to where the preferences live. A second step probes numbered names inside
 * a folder until one is free. Both only look at the file system and create nothing.
 */
#include "engine/app/screenshot_files.hpp"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "engine/prefs/prefs_store.hpp"

namespace engine {
namespace fs = std::filesystem;
namespace {

// An unset, empty or relative value counts as absent, so the next source gets its turn.
std::optional<fs::path> AbsoluteFromEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !fs::path(value).is_absolute()) return std::nullopt;
    return fs::path(value);
}

// The value of XDG_PICTURES_DIR= in user-dirs.dirs: "$HOME/Pictures" or "/absolute/path", quoted.
std::optional<fs::path> FromUserDirs(const fs::path& home) {
    const std::optional<fs::path> configHome = AbsoluteFromEnv("XDG_CONFIG_HOME");
    std::ifstream in((configHome ? *configHome : home / ".config") / "user-dirs.dirs");
    const std::string key = "XDG_PICTURES_DIR=";
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        std::string value = line.substr(start + key.size());
        // The closing quote's index less one is the length kept: in "$HOME/Pics" it sits at 11, so
        // 10 characters remain. With no closing quote the rest of the line is taken.
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.find('"', 1) - 1);
        if (value.rfind("$HOME", 0) == 0) {
            if (home.empty()) return std::nullopt;
            value = home.string() + value.substr(5);
        }
        // The first line with the key decides: if its value is unusable, later lines are not read.
        if (!fs::path(value).is_absolute()) return std::nullopt;
        return fs::path(value);
    }
    return std::nullopt;
}

bool SameFolder(const fs::path& a, const fs::path& b) {
    // Appending an empty name adds a trailing slash, so /home/a and /home/a/ compare equal. The
    // comparison is by text alone and does not resolve symlinks.
    return fs::path(a).lexically_normal() / "" == fs::path(b).lexically_normal() / "";
}

}  // namespace

fs::path ScreenshotFiles::Folder() {
    const char* homeValue = std::getenv("HOME");
    const fs::path home = homeValue && fs::path(homeValue).is_absolute() ? fs::path(homeValue) : fs::path();
    std::optional<fs::path> pictures = AbsoluteFromEnv("XDG_PICTURES_DIR");
    if (!pictures) pictures = FromUserDirs(home);
    if (!pictures && !home.empty()) {
        std::error_code error;
        if (fs::is_directory(home / "Pictures", error)) pictures = home / "Pictures";
    }
    if (pictures && !(!home.empty() && SameFolder(*pictures, home))) return *pictures;
    return PrefsStore::DefaultPath().parent_path();
}

fs::path ScreenshotFiles::NextPath(const fs::path& folder) {
    for (unsigned n = 1;; ++n) {
        char name[32];
        std::snprintf(name, sizeof name, "boss-arena-%04u.png", n);
        const fs::path path = folder / name;
        std::error_code error;
        // symlink_status does not follow links, so a dangling link still counts as taken. A status
        // that cannot be read counts as free, which ends the loop.
        if (!fs::exists(fs::symlink_status(path, error))) return path;
    }
}

}  // namespace engine
