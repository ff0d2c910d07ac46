#pragma once

#include <string>

#include "app/line_file.hpp"
#include "engine/scene/world.hpp"

namespace app {

// Writes the engine trace to a file, one JSON object per line, while it lives, each frame's lines
// when the frame ends (see LineFile). Once a write fails (a full disk, a closed pipe) the game quits
// as a quit does, saving.
class TraceFile {
  public:
    // Throws std::runtime_error with a one-line message when the file cannot be opened.
    explicit TraceFile(const std::string& path);
    ~TraceFile();
    TraceFile(const TraceFile&) = delete;
    TraceFile& operator=(const TraceFile&) = delete;

    // Writes the lines kept so far.
    void Flush() { file.Flush(); }
    bool Failed() const { return file.Failed(); }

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
    LineFile file;
};

}  // namespace app
