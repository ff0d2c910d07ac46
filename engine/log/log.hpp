#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string message;
};

// The engine log. Every line goes to each attached sink; to stderr (unless muted) only warnings and
// errors, and information lines too once the console is made verbose.
class Log {
  public:
    using Sink = std::function<void(const LogLine&)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns a token for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int token);
    static void SetStderrEnabled(bool enabled);
    static void SetVerbose(bool verbose);
};

// Collects log lines while it lives; tests read them back.
class LogCapture {
  public:
    explicit LogCapture(bool muteStderr = true);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& Lines() const { return lines; }
    std::vector<std::string> Messages(LogLevel level) const;
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { lines.clear(); }

  private:
    std::vector<LogLine> lines;
    int token;
    bool mutedStderr;
};

}  // namespace engine
