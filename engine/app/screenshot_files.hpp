#pragma once

#include <filesystem>

namespace engine {

// Where the screenshot key puts its pictures, and under which name.
struct ScreenshotFiles {
    // The user's pictures folder: $XDG_PICTURES_DIR when it is absolute; else the XDG_PICTURES_DIR=
    // line of user-dirs.dirs in $XDG_CONFIG_HOME (when absolute) or ~/.config, with $HOME expanded;
    // else ~/Pictures when it exists. Without one (or when the one named is the home folder itself,
    // which is how user-dirs.dirs turns a folder off), the game's data folder, where the
    // preferences live.
    static std::filesystem::path Folder();
    // folder/boss-arena-0001.png, or the first free number after it.
    static std::filesystem::path NextPath(const std::filesystem::path& folder);
};

}  // namespace engine
