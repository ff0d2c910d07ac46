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
    app::Script script;
    try {
        script = app::ParseScript(in, "fuzz.jsonl");
    } catch (const app::ScriptError&) {
        return 0;
    }
    double last = 0;
    // Only a recording may hold a finger past the screen's edge, as the window reported it.
    const bool recorded = script.recording.has_value();
    for (const app::ScriptCommand& c : script.commands) {
        const bool onScreen = recorded || (c.x >= 0 && c.x <= 1 && c.y >= 0 && c.y <= 1);
        const bool ok = c.t >= last && c.finger >= 0 && c.finger <= 9 && onScreen && c.dt >= 0 && c.dt <= 1;
        if (!ok) std::abort();
        last = c.t;
    }
    return 0;
}
