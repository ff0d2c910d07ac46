// Any bytes as a command line, arguments split at NUL bytes: read into options within their ranges,
// or refused with a UsageError. Anything else escaping is a crash.
#include "app/command_line.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args(1);
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    app::Options o;
    try {
        o = app::ParseCommandLine(args);
    } catch (const app::UsageError&) {
        return 0;
    }
    const bool ok = (!o.frames || *o.frames >= 0) &&
                    (!o.seconds || (*o.seconds >= 0 && *o.seconds <= app::kMaxSeconds)) &&
                    (!o.fixedDt || (*o.fixedDt >= static_cast<float>(app::kMinFixedDt) && *o.fixedDt <= 1)) &&
                    o.width >= 64 && o.width <= 16384 && o.height >= 64 && o.height <= 16384 &&
                    !o.prefsPath.empty();
    if (!ok) std::abort();
    return 0;
}
