#pragma once

#include <optional>
#include <string>
#include <vector>

namespace app {

// The game's command line.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool hand = false;  // show the hand overlay that mirrors touches (presentations, recordings)
    bool resetProgress = false;
    bool yes = false;  // reset without asking
    bool verbose = false;  // information lines on the console too, not only in the trace
    std::optional<long> frames;
    std::optional<double> seconds;
    std::optional<float> fixedDt;
    bool force = false;  // replay a recording made by another build or on other data
    std::optional<unsigned long long> seed;  // when not given, see Run
    std::string prefsPath;       // the default path when not given
    bool makePrefsFolder = false;  // --prefs names a folder that does not exist yet
    std::string dataDir;         // empty: the built-in data directory
    std::string scriptPath;      // input script to replay; checked readable
    std::string tracePath;       // trace to write; checked writable
    std::string recordPath;      // recording of the session to write; checked writable
    std::string screenshotPath;  // picture of the last frame; windowed runs only
    int width = 540;
    int height = 960;
};

// The range of game time a run may be limited to, and of a fixed frame time: a run's frame count
// (seconds over frame time) stays well inside a long.
inline constexpr double kMaxSeconds = 1e9;
inline constexpr double kMinFixedDt = 1e-6;

// Thrown for a bad command line; the message is the one line the player sees.
struct UsageError {
    std::string message;
};

Options ParseCommandLine(const std::vector<std::string>& args);
const char* UsageText();

}  // namespace app
