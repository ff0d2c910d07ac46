// Any bytes as an input script: read into commands that keep the script's rules, or refused with a
// ScriptError. Anything else escaping is a crash.
#include "app/script.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<app::ScriptCommand> commands;
    try {
        commands = app::ParseScript(in, "fuzz.jsonl");
    } catch (const app::ScriptError&) {
        return 0;
    }
    double last = 0;
    for (const app::ScriptCommand& c : commands) {
        const bool ok = c.t >= last && c.finger >= 0 && c.finger <= 9 && c.point.x >= 0 && c.point.x <= 1 &&
                        c.point.y >= 0 && c.point.y <= 1;
        if (!ok) std::abort();
        last = c.t;
    }
    return 0;
}
