// Preloaded into the game by startup_fork_test.cpp: before each fork it writes "fork-guard: N" to
// stderr, N the number of threads the process has at that moment. A child forked while another
// thread holds a lock (an allocator's, under the sanitizers) may wait on it forever.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

long Threads() {
    char status[4096];
    const int fd = open("/proc/self/status", O_RDONLY);
    if (fd < 0) return -1;
    const ssize_t got = read(fd, status, sizeof status - 1);
    close(fd);
    if (got <= 0) return -1;
    status[got] = '\0';
    const char* line = std::strstr(status, "\nThreads:");
    return line ? std::strtol(line + 9, nullptr, 10) : -1;
}

}  // namespace

extern "C" pid_t fork() {
    char report[64];
    const int n = std::snprintf(report, sizeof report, "fork-guard: %ld\n", Threads());
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, report, static_cast<size_t>(n));
    using Fork = pid_t (*)();
    static const Fork next = reinterpret_cast<Fork>(dlsym(RTLD_NEXT, "fork"));
    return next();
}
