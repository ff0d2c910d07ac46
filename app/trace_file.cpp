#include "app/trace_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>

#include "engine/log/trace.hpp"

namespace app {

TraceFile::TraceFile(const std::string& path)
    : path(path), fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666)) {
    if (fd < 0) throw std::runtime_error("cannot write trace '" + path + "': " + std::strerror(errno));
    engine::Trace::SetSink([this](const nlohmann::json& line) {
        if (failed) return;
        pending += line.dump();
        pending += '\n';
    });
}

TraceFile::~TraceFile() {
    engine::Trace::SetSink({});
    Flush();
    ::close(fd);
}

void TraceFile::Flush() {
    if (failed || pending.empty()) return;
    std::string_view rest = pending;
    while (!rest.empty()) {
        const ssize_t n = ::write(fd, rest.data(), rest.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            const int err = n < 0 ? errno : ENOSPC;
            failed = true;
            // Not through the log: the log feeds this trace.
            std::fprintf(stderr, "boss-arena: cannot write trace '%s': %s; the trace stops here\n",
                         path.c_str(), std::strerror(err));
            // A frame cut short is taken back where the file allows it, so the trace ends on a whole line.
            [[maybe_unused]] const int cut = ::ftruncate(fd, written);
            break;
        }
        rest.remove_prefix(static_cast<size_t>(n));
    }
    if (!failed) written += static_cast<long long>(pending.size());
    pending.clear();
}

}  // namespace app
