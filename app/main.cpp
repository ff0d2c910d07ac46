/*
 * Parses the command line and hands over to one action, whose result is the exit code. Help comes
 * before version, and both before a reset or a run; a bad command line exits with 2.
 */
#include <unistd.h>

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/progress_reset.hpp"
#include "app/runner.hpp"

int main(int argc, char** argv) {
    app::Options options;
    try {
        options = app::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const app::UsageError& e) {
        std::fprintf(stderr, "boss-arena: %s\n", e.message.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(app::UsageText(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("boss-arena " BOSS_ARENA_VERSION);
        return 0;
    }
    // Piped input is passed as no terminal, so it cannot answer the question.
    if (options.resetProgress)
        return app::ResetProgress(options.prefsPath, options.yes, isatty(STDIN_FILENO) ? &std::cin : nullptr,
                                  std::cout, std::cerr);
    return app::Run(options);
}
