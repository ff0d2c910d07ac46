#include "app/line_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

namespace app {

LineFile::LineFile(std::string path, std::string what)
    : path(std::move(path)),
      what(std::move(what)),
      fd(::open(this->path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
    if (fd < 0)
        throw std::runtime_error("cannot write " + this->what + " '" + this->path +
                                 "': " + std::strerror(errno));
}

LineFile::~LineFile() {
    Flush();
    ::close(fd);
}

void LineFile::Add(const std::string& line) {
    if (failed) return;
    pending += line;
    pending += '\n';
}

void LineFile::Flush() {
    if (failed || pending.empty()) return;
    std::string_view rest = pending;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            failed = true;
            // Not through the log: the log feeds the trace.
            std::fprintf(stderr, "boss-arena: cannot write %s '%s': %s; the %s stops here\n", what.c_str(),
                         path.c_str(), std::strerror(err), what.c_str());
            // A frame cut short is taken back where the file allows it, so the file ends on a whole line.
            [[maybe_unused]] const int cut = ::ftruncate(fd, written);
            break;
        }
        rest.remove_prefix(static_cast<size_t>(n));
    }
    if (!failed) written += static_cast<long long>(pending.size());
    pending.clear();
}

}  // namespace app
