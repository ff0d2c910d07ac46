#pragma once

#include <fstream>
#include <string>

namespace app {

// Writes the engine trace to a file, one JSON object per line, while it lives.
class TraceFile {
  public:
    // Throws std::runtime_error with a one-line message when the file cannot be written.
    explicit TraceFile(const std::string& path);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

  private:
    std::ofstream out;
};

}  // namespace app
