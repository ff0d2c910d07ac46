/*
 * Reads a regular file into memory under a size limit and reports failure as a fault instead of
 * throwing one of its own. The path is checked before it is opened, the open descriptor is checked
 * again, and the size is watched once more while reading. Why turns the stored fault, errno and
 * limit into words.
 */
#include "engine/file/read_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

namespace engine {
namespace {

// Whole multiples of 2^20 are given in MB: 16777216 gives "16 MB", 1500000 gives "1500000 bytes".
std::string Megabytes(std::size_t bytes) {
    return bytes % (1u << 20) == 0 ? std::to_string(bytes >> 20) + " MB" : std::to_string(bytes) + " bytes";
}

}  // namespace

std::string FileText::Why() const {
    switch (fault) {
        case Fault::None:
            return {};
        case Fault::Missing:
            return "not found";
        case Fault::Folder:
            return "is a folder";
        case Fault::NotRegular:
            return "is not a regular file";
        case Fault::TooLarge:
            return "is larger than " + Megabytes(limit);
        case Fault::Unreadable:
            return std::generic_category().message(err);
    }
    return {};
}

FileText ReadWholeFile(const std::filesystem::path& path, std::size_t limit) {
    FileText out;
    out.limit = limit;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        out.err = errno;
        // ENOTDIR means a part of the path that should be a folder is not one, so nothing can
        // exist there.
        out.fault =
            out.err == ENOENT || out.err == ENOTDIR ? FileText::Fault::Missing : FileText::Fault::Unreadable;
        return out;
    }
    if (S_ISDIR(info.st_mode)) {
        out.fault = FileText::Fault::Folder;
        return out;
    }
    if (!S_ISREG(info.st_mode)) {
        out.fault = FileText::Fault::NotRegular;
        return out;
    }
    // Non-blocking, and checked again once open: the path may have been swapped for a FIFO meanwhile.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        out.err = errno;
        out.fault = FileText::Fault::Unreadable;
        return out;
    }
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        out.fault = FileText::Fault::NotRegular;
        return out;
    }
    // A file of exactly `limit` bytes is accepted, here and in the loop below.
    if (static_cast<std::uintmax_t>(info.st_size) > limit) {
        ::close(fd);
        out.fault = FileText::Fault::TooLarge;
        return out;
    }
    // Room for the whole file at its size now, so that appending to it moves nothing.
    out.text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0) {
            // The file may grow after fstat, so the size is tested before each append and the text
            // never exceeds the limit.
            if (out.text.size() + static_cast<std::size_t>(n) > limit) {
                out.fault = FileText::Fault::TooLarge;
                break;
            }
            out.text.append(buffer, static_cast<std::size_t>(n));
        } else if (n == 0) {
            // A read of 0 bytes is the end of the file; one interrupted by a signal (EINTR) is
            // tried again.
            break;
        } else if (errno != EINTR) {
            out.err = errno;
            out.fault = FileText::Fault::Unreadable;
            break;
        }
    }
    ::close(fd);
    // A failure midway leaves no partial text behind.
    if (!out.Read()) out.text.clear();
    return out;
}

}  // namespace engine
