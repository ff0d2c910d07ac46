#include "app/command_line.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>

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

}  // namespace

const char* UsageText() {
    return "usage: boss-arena [options]\n"
           "  --help            show this text\n"
           "  --headless        run without a window, GPU or sound device\n"
           "  --frames N        stop after N frames\n"
           "  --seconds S       stop after S seconds of game time\n"
           "  --fixed-dt DT     advance every frame by DT seconds (deterministic runs)\n"
           "  --seed N          seed the random numbers\n"
           "  --prefs PATH      preference file (default: $XDG_DATA_HOME/boss-arena/prefs.json)\n";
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
        } else {
            throw UsageError{"unknown option '" + a + "' (try --help)"};
        }
    }
    return o;
}

}  // namespace app
