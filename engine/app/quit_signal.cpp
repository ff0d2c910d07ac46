#include "engine/app/quit_signal.hpp"

#include <csignal>
#include <cstdlib>

namespace engine {
namespace {

volatile std::sig_atomic_t raised = 0;

extern "C" void OnQuitSignal(int signal) {
    // _Exit skips destructors and atexit handlers, which must not run inside a signal handler;
    // SIGINT (2) gives exit status 130.
    if (raised) std::_Exit(128 + signal);
    raised = 1;
}

}  // namespace

void QuitSignal::Install() {
    struct sigaction action {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // A reader that went away (a closed pipe) is a write error where the write is, which says so and
    // quits saving; the signal's default would end the game before it saved anything.
    std::signal(SIGPIPE, SIG_IGN);
}

bool QuitSignal::Raised() {
    return raised != 0;
}

void QuitSignal::Reset() {
    raised = 0;
}

}  // namespace engine
