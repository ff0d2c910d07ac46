#pragma once

// Benchmarks that open a window: without a display, the program runs itself again under a virtual
// one big enough for the portrait window.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/window.hpp"

namespace bench_support {

// A window of that size whose swaps do not wait for the display, so a frame costs what it draws.
inline engine::WindowSettings UnpacedWindow(int width, int height) {
    engine::WindowSettings s;
    s.width = width;
    s.height = height;
    s.vsync = false;
    return s;
}

// Without a display (and with xvfb-run installed) this process becomes the same program under
// xvfb-run and does not return unless that fails (1); with a display, or none to be had, it
// returns 0 and the program goes on.
inline int RunAgainUnderXvfb(int argc, char** argv) {
    if (std::getenv("DISPLAY") || std::getenv("BOSS_ARENA_BENCH_UNDER_XVFB") ||
        std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
        return 0;
    setenv("BOSS_ARENA_BENCH_UNDER_XVFB", "1", 1);
    char self[4096] = {};
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return 1;
    std::vector<char*> args{const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                            const_cast<char*>("-screen 0 1200x2000x24"), self};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    args.push_back(nullptr);
    execvp("xvfb-run", args.data());
    std::perror("xvfb-run");
    return 1;
}

}  // namespace bench_support
