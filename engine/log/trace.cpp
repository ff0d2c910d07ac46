/*
 * Builds trace events and hands them to a single optional sink. While that sink is set, SetSink
 * also keeps a log sink attached, so log lines pass through Emit as "log" events.
 */
#include "engine/log/trace.hpp"

#include <cmath>

#include "engine/log/log.hpp"
#include "engine/time/time.hpp"

namespace engine {
namespace {

Trace::Sink& CurrentSink() {
    static Trace::Sink sink;
    return sink;
}

int& LogSinkToken() {
    static int token = 0;
    return token;
}

}  // namespace

bool Trace::Enabled() {
    return static_cast<bool>(CurrentSink());
}

Trace::Sink Trace::GetSink() {
    return CurrentSink();
}

void Trace::SetSink(Sink sink) {
    CurrentSink() = std::move(sink);
    int& token = LogSinkToken();
    if (token != 0) {
        // Dropped before a new one is added, or replacing the trace sink would record each log
        // line twice.
        Log::RemoveSink(token);
        token = 0;
    }
    if (CurrentSink()) {
        token = Log::AddSink([](const LogLine& line) {
            Emit("log", {{"level", LogLevelName(line.level)}, {"msg", line.message}});
        });
    }
}

void Trace::Emit(std::string_view event, nlohmann::json fields) {
    const Sink& sink = CurrentSink();
    if (!sink) return;
    nlohmann::json line = nlohmann::json::object();
    line["event"] = event;
    const FrameClock* clock = Time::Clock();
    // Rounded so that the trace reads the same on every machine that runs the same frames.
    line["t"] = clock ? std::round(clock->gameTime * 1e6) / 1e6 : 0.0;
    // Without a clock, time and frame are both stamped 0.
    line["frame"] = clock ? clock->frameCount : 0;
    // Copied last, so a field named like a stamp replaces it.
    for (auto& [key, value] : fields.items()) line[key] = value;
    sink(line);
}

}  // namespace engine
