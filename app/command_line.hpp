#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// The game's command line.
struct Options {
    bool help = false;
    bool headless = false;
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<float> fixedDt;
    unsigned long long seed = 0;
    std::string prefsPath;
};

// Thrown for a bad command line; the message is the one line the player sees.
struct UsageError {
    std::string message;
};

Options ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
