#pragma once

#include <string>

namespace app {

// A file of JSON lines written a frame at a time: lines are kept until Flush writes them in one go,
// so a game killed by any signal leaves every finished frame whole. A write that fails is reported
// on stderr once, the file is cut back to its last whole flush, and nothing more is written.
class LineFile {
  public:
    // `what` names the file in messages ("trace"). Throws std::runtime_error with a one-line
    // message when the file cannot be opened.
    LineFile(std::string path, std::string what);
    ~LineFile();
    LineFile(const LineFile&) = delete;
    LineFile& operator=(const LineFile&) = delete;

    // `line` without its newline.
    void Add(const std::string& line);
    void Flush();
    bool Failed() const { return failed; }

  private:
    std::string path;
    std::string what;
    int fd = -1;
    std::string pending;
    long long written = 0;  // bytes of whole lines in the file
    bool failed = false;
};

}  // namespace app
