/*
 * Fans log lines out to sinks and, when the filter allows, to stderr. The static Log methods work
 * on one process-wide state: the token-numbered sink list, the count of stderr mutes and the
 * verbose flag. LogCapture is an ordinary sink tied to a scope, adding itself on construction and
 * leaving on destruction.
 */
#include "engine/log/log.hpp"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct SinkEntry {
    int token;
    Log::Sink sink;
};

struct LogState {
    std::vector<SinkEntry> sinks;
    // Tokens start at 1 and are never handed out twice, so a holder can keep 0 to mean it has no
    // sink, as the trace does.
    int nextToken = 1;
    int stderrMutes = 0;
    bool verbose = false;
};

// Built on first use, so code that logs during static initialisation finds it ready.
LogState& State() {
    static LogState state;
    return state;
}

}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    LogLine line{level, std::string(message)};
    if (state.stderrMutes == 0 && (level != LogLevel::Info || state.verbose)) {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), line.message.c_str());
    }
    // A sink may remove itself while we iterate: walk a snapshot.
    const auto sinks = state.sinks;
    // A sink added during the walk first hears the next line, and one removed by another sink
    // still hears this one. A sink that logs starts a nested walk, which finishes before the rest
    // of the outer line's sinks are called.
    for (const auto& entry : sinks) entry.sink(line);
}

int Log::AddSink(Sink sink) {
    LogState& state = State();
    const int token = state.nextToken++;
    state.sinks.push_back({token, std::move(sink)});
    return token;
}

void Log::RemoveSink(int token) {
    auto& sinks = State().sinks;
    std::erase_if(sinks, [token](const SinkEntry& e) { return e.token == token; });
}

void Log::SetStderrEnabled(bool enabled) {
    State().stderrMutes = enabled ? 0 : 1;
}

void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}

LogCapture::LogCapture(bool muteStderr) : mutedStderr(muteStderr) {
    token = Log::AddSink([this](const LogLine& line) { lines.push_back(line); });
    // Counted, so captures can nest: with two muting captures alive the inner one's end takes the
    // count from 2 to 1 and stderr stays quiet.
    if (mutedStderr) ++State().stderrMutes;
}

LogCapture::~LogCapture() {
    Log::RemoveSink(token);
    if (mutedStderr) --State().stderrMutes;
}

std::vector<std::string> LogCapture::Messages(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& l : lines)
        if (l.level == level) out.push_back(l.message);
    return out;
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(lines.begin(), lines.end(), [level](const LogLine& l) { return l.level == level; }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines.begin(), lines.end(), [fragment](const LogLine& l) {
        return l.message.find(fragment) != std::string::npos;
    });
}

}  // namespace engine
