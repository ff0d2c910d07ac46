#pragma once

#include <filesystem>

namespace content {

// The game's shared files, found from its own executable: share/boss-arena beside the bin/ folder it
// is installed in, or build/<preset>/share/boss-arena when run where it was built.
std::filesystem::path GameFilesFolder();
// The data files, GameFilesFolder()/data.
std::filesystem::path DataFolder();
// The clips the build synthesised, GameFilesFolder()/sounds.
std::filesystem::path GeneratedSoundFolder();

}  // namespace content
