#pragma once

#include <string>

#include "engine/scene/world.hpp"

namespace app {

// Writes the engine trace to a file, one JSON object per line, while it lives. Lines are kept until
// their frame ends and then written in one go, so a game killed by any signal leaves every finished
// frame whole. A write that fails (a full disk, a closed pipe) is reported on stderr once, the trace
// stops there and the game quits as a quit does, saving.
class TraceFile {
  public:
    // Throws std::runtime_error with a one-line message when the file cannot be opened.
    explicit TraceFile(const std::string& path);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Writes the lines kept so far.
    void Flush();
    bool Failed() const { return failed; }

    // Flushes the trace as each frame ends, and quits the world once it fails; add it to the world
    // the trace records.
    class FrameEnd final : public engine::WorldSystem {
      public:
        static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Trace;
        explicit FrameEnd(TraceFile& trace) : trace(trace) {}
        void EndFrame(engine::World& world) override {
            trace.Flush();
            if (trace.Failed()) world.Quit();
        }

      private:
        TraceFile& trace;
    };

  private:
    std::string path;
    int fd = -1;
    std::string pending;
    long long written = 0;  // bytes of whole lines in the file
    bool failed = false;
};

}  // namespace app
