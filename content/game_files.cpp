/*
 * Derives each folder from the running executable's path, read through Linux's /proc.
 */
#include "content/game_files.hpp"

#include <system_error>

namespace content {

std::filesystem::path GameFilesFolder() {
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    // If the link can't be read, self is empty and the macro's path alone is returned.
    return (self.parent_path() / BOSS_ARENA_FILES_FROM_BIN).lexically_normal();
}

std::filesystem::path DataFolder() {
    return GameFilesFolder() / "data";
}

std::filesystem::path GeneratedSoundFolder() {
    return GameFilesFolder() / "sounds";
}

}  // namespace content
