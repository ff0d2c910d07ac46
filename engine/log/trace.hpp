#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>

namespace engine {

// The run's trace: one JSON line per engine event (log, sound, material, spawn, destroy, active,
// trigger, impulse, ui, show, hide, prefs, save), each stamped with game time and frame number.
// Off unless a sink is set; emitters check Enabled() first so a run without a trace pays nothing.
class Trace {
  public:
    using Sink = std::function<void(const nlohmann::json& line)>;

    static bool Enabled();
    static void SetSink(Sink sink);  // an empty sink turns the trace off
    static Sink GetSink();
    // `fields` is an object; "event", "t" and "frame" are added.
    static void Emit(std::string_view event, nlohmann::json fields);
};

}  // namespace engine
