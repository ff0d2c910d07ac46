#include "app/command_line.hpp"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace app {
namespace {

template <class T>
T ParseNumber(const std::string& flag, const std::string& text) {
    errno = 0;
    char* end = nullptr;
    T value{};
    if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(std::strtod(text.c_str(), &end));
        if (!std::isfinite(value)) end = nullptr;
    } else {
        value = static_cast<T>(std::strtoll(text.c_str(), &end, 10));
    }
    if (text.empty() || !end || *end != '\0' || errno == ERANGE)
        throw UsageError{flag + " needs a number, got '" + text + "'"};
    return value;
}

int ParseSize(const std::string& flag, const std::string& text) {
    const long long v = ParseNumber<long long>(flag, text);
    if (v < 64 || v > 16384) throw UsageError{flag + " must be between 64 and 16384 pixels, got " + text};
    return static_cast<int>(v);
}

void CheckReadable(const std::string& flag, const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec) || access(path.c_str(), R_OK) != 0)
        throw UsageError{flag + ": cannot read '" + path + "'"};
}

// A file that may not exist yet: it must be writable if it does, its folder if it does not.
void CheckWritable(const std::string& flag, const std::string& path) {
    std::error_code ec;
    const std::filesystem::path p(path);
    if (std::filesystem::is_directory(p, ec)) throw UsageError{flag + ": '" + path + "' is a directory"};
    if (std::filesystem::exists(p, ec)) {
        if (access(path.c_str(), W_OK) != 0) throw UsageError{flag + ": cannot write '" + path + "'"};
        return;
    }
    const std::filesystem::path dir = p.has_parent_path() ? p.parent_path() : std::filesystem::path(".");
    if (!std::filesystem::is_directory(dir, ec) || access(dir.c_str(), W_OK) != 0)
        throw UsageError{flag + ": cannot create '" + path + "' (no writable folder '" + dir.string() + "')"};
}

}  // namespace

const char* UsageText() {
    return "usage: boss-arena [options]\n"
           "  --help             show this text\n"
           "  --headless         run without a window, GPU or sound device\n"
           "  --hand             show a hand that mirrors every touch (for recordings)\n"
           "  --frames N         stop after N frames\n"
           "  --seconds S        stop after S seconds of game time\n"
           "  --fixed-dt DT      advance every frame by DT seconds (deterministic runs)\n"
           "  --seed N           seed the random numbers\n"
           "  --prefs PATH       preference file (default: $XDG_DATA_HOME/boss-arena/prefs.json)\n"
           "  --data DIR         read the game's data from DIR\n"
           "  --script FILE      replay the input script FILE\n"
           "  --trace FILE       write the run's trace to FILE\n"
           "  --screenshot FILE  save the last frame as a PNG picture (not with --headless)\n"
           "  --width W          window width in pixels (default 540)\n"
           "  --height H         window height in pixels (default 960)\n"
           "Keys: F11 or Alt+Enter fullscreen, F1 debug overlay.\n";
}

Options ParseCommandLine(const std::vector<std::string>& args) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw UsageError{a + " needs a value"};
            return args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--hand") {
            o.hand = true;
        } else if (a == "--frames") {
            o.frames = ParseNumber<long>(a, value());
            if (*o.frames < 0) throw UsageError{"--frames must not be negative"};
        } else if (a == "--seconds") {
            o.seconds = ParseNumber<double>(a, value());
            if (*o.seconds < 0) throw UsageError{"--seconds must not be negative"};
        } else if (a == "--fixed-dt") {
            o.fixedDt = ParseNumber<float>(a, value());
            if (*o.fixedDt <= 0 || *o.fixedDt > 1) throw UsageError{"--fixed-dt must be in (0, 1] seconds"};
        } else if (a == "--seed") {
            const long long seed = ParseNumber<long long>(a, value());
            if (seed < 0) throw UsageError{"--seed must not be negative"};
            o.seed = static_cast<unsigned long long>(seed);
        } else if (a == "--prefs") {
            o.prefsPath = value();
        } else if (a == "--data") {
            o.dataDir = value();
            std::error_code ec;
            if (!std::filesystem::is_directory(o.dataDir, ec) || access(o.dataDir.c_str(), R_OK | X_OK) != 0)
                throw UsageError{"--data: '" + o.dataDir + "' is not a readable folder"};
        } else if (a == "--script") {
            o.scriptPath = value();
            CheckReadable(a, o.scriptPath);
        } else if (a == "--trace") {
            o.tracePath = value();
            CheckWritable(a, o.tracePath);
        } else if (a == "--screenshot") {
            o.screenshotPath = value();
            CheckWritable(a, o.screenshotPath);
        } else if (a == "--width") {
            o.width = ParseSize(a, value());
        } else if (a == "--height") {
            o.height = ParseSize(a, value());
        } else {
            throw UsageError{"unknown option '" + a + "' (try --help)"};
        }
    }
    if (o.headless && !o.screenshotPath.empty())
        throw UsageError{"--screenshot needs a window; it cannot be used with --headless"};
    return o;
}

}  // namespace app
