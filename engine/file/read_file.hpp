#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

namespace engine {

// A file read whole, or why it was not. Only regular files are read: a FIFO would block the game
// and a device never ends, so neither is opened for reading in a way that can wait.
struct FileText {
    enum class Fault { None, Missing, Folder, NotRegular, TooLarge, Unreadable };
    std::string text;
    Fault fault = Fault::None;
    int err = 0;             // the errno of a Missing or Unreadable file
    std::size_t limit = 0;   // the size it was read under

    bool Read() const { return fault == Fault::None; }
    // "not found", "is a folder", "is not a regular file", "is larger than 16 MB", or the system's reason.
    std::string Why() const;
};

// Follows symbolic links. A file over `limit` bytes is TooLarge without being read past it.
FileText ReadWholeFile(const std::filesystem::path& path, std::size_t limit);

}  // namespace engine
