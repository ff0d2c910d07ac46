#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/line_file.hpp"
#include "app/script.hpp"
#include "engine/input/sdl_event_sink.hpp"
#include "engine/scene/world.hpp"

namespace app {

// A digest of every file under `folder`, names and contents: two folders of the same data agree.
std::string DataDigest(const std::filesystem::path& folder);

// Keeps a session as a recording while it runs, and writes it to a file when given one: the header,
// then for every frame what the window did before it (the screen's size included), the script's
// clicks and app commands, the finger events the frame delivered, and last the frame's time step.
// Each frame goes out in one write as it ends (see LineFile); once a write fails the game quits as a
// quit does, saving. In memory the session is kept small, for a session may last all day: runs of
// frames with the same step, the fingers in 24 bytes an event, and the rarer commands whole.
class Recorder {
  public:
    // With no path, memory only. Throws std::runtime_error with a one-line message when the file
    // cannot be opened.
    explicit Recorder(const std::string& path = {});
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Writes the header and starts hearing `world`'s fingers; Hooks then takes the frames.
    void Start(engine::World& world, const Recording& header);
    // A script command as it runs (clicks, app and window commands).
    void Played(const ScriptCommand& command);
    bool Failed() const { return file && file->Failed(); }
    // The whole frames so far, as a replay plays them (the lines without their times).
    Script Session() const;

    // The frames and the window's events; add it to the world being recorded.
    class Hooks final : public engine::WorldSystem, public engine::SdlEventSink {
      public:
        static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Trace;
        explicit Hooks(Recorder& recorder) : recorder(recorder) {}
        ~Hooks() override;
        void HandleSdlEvent(const SDL_Event& e) override;
        void EndFrame(engine::World& world) override;

      private:
        Recorder& recorder;
    };

  private:
    struct Steps {
        float dt;
        uint32_t frames;  // in a row
    };
    struct Finger {
        double x, y;
        uint32_t frame;  // the frame it was delivered in
        uint8_t phase;   // a ScriptCommand::Touch
        uint8_t finger;
    };
    struct Command {
        uint32_t frame;        // the frame it came in or before
        size_t fingersBefore;  // the finger events before it
        ScriptCommand command;
    };
    void Add(ScriptCommand command);
    void Keep(ScriptCommand command);

    std::unique_ptr<LineFile> file;
    Recording header;
    std::vector<Steps> steps;
    uint32_t frames = 0;
    std::vector<Finger> fingers;
    std::vector<Command> commands;
    engine::World* world = nullptr;  // while it lives
    double now = 0;                  // the run's clock at the last line
    int width = 0, height = 0;       // the screen as last recorded
    bool quit = false;
};

}  // namespace app
