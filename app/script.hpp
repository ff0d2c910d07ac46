#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/input/touch_input.hpp"
#include "engine/math/math.hpp"
#include "engine/scene/world.hpp"

namespace app {

// One line of an input script (JSON Lines), at `t` seconds of the run's clock (FrameClock::realTime):
//   {"t":1.0,"touch":"down","id":0,"x":0.5,"y":0.6}   down | move | up; x, y fractions of the screen
//   {"t":2.0,"click":"ContinueButton"}                  press a UI object by name
//   {"t":3.0,"app":"pause"}                             pause | resume | quit
//   {"t":4.0,"screenshot":"shot.png"}
// and in recordings only:
//   {"t":0.5,"dt":0.016}                                the frame ends; it was stepped by dt seconds
//   {"t":0.5,"window":"focus-lost","paused":true}       focus-lost | focus-gained | minimized | restored,
//                                                       with the pause the window left the game in
//   {"t":0.5,"window":"resized","width":W,"height":H}   the screen's new size in pixels
struct ScriptCommand {
    enum class Kind { Touch, Click, App, Screenshot, Frame, Window };
    using Touch = engine::TouchPhase;
    enum class AppAction { Pause, Resume, Quit };
    enum class WindowEvent { FocusLost, FocusGained, Minimized, Restored, Resized };

    double t = 0;
    Kind kind = Kind::Touch;
    Touch touch = Touch::Down;
    int finger = 0;
    // Fractions of the screen from the bottom left, kept as written so that a recorded point gives
    // back the very pixel it was taken at.
    double x = 0, y = 0;
    AppAction app = AppAction::Pause;
    std::string text;  // object name or screenshot path
    float dt = 0;
    WindowEvent window = WindowEvent::FocusLost;
    bool paused = false;
    int width = 0, height = 0;
};

// The first line of a recording: what a replay must match or take over to step the same frames.
//   {"t":0,"recording":{"version":"0.1.0","seed":7,"data":"<digest>","width":540,"height":960,
//                       "hand":false,"prefs":{"g_l":3}}}
struct Recording {
    std::string version;
    unsigned long long seed = 0;
    std::string data;  // DataDigest of the data folder
    int width = 0, height = 0;
    bool hand = false;
    std::map<std::string, int, std::less<>> prefs;  // the preferences the session started with
};

struct Script {
    std::optional<Recording> recording;
    std::vector<ScriptCommand> commands;
};

// The words the lines use for these values, as a script is read and a recording written.
const char* NameOf(ScriptCommand::Touch phase);
const char* NameOf(ScriptCommand::AppAction action);
const char* NameOf(ScriptCommand::WindowEvent event);

// The line a recording writes for a command or its header (without the newline).
std::string LineOf(const ScriptCommand& command);
std::string LineOf(const Recording& header);

// Thrown for a script that cannot be used; the message names the line and what is wrong.
struct ScriptError {
    std::string message;
};

// Commands in file order; their times must not decrease, and a finger moves or lifts only while down.
// A recording ends with its last whole frame: a frame left unfinished, its last line cut off
// included, is dropped, as a crash mid-recording leaves it.
Script ParseScript(std::istream& in, const std::string& sourceName);
// Refuses a file over this size before reading it.
inline constexpr std::uintmax_t kMaxScriptBytes = 64u << 20;
Script LoadScript(const std::string& path);

// What a script drives; the runner fills these in with the real input, UI and drawing.
struct ScriptTargets {
    std::function<void(ScriptCommand::Touch, int finger, engine::Vector2 screenPixels)> touch;
    std::function<bool(const std::string& objectName)> click;
    std::function<void(const std::string& path)> screenshot;
    // The screen's recorded new size: a headless run takes it; a window keeps the screen its own.
    std::function<void(int width, int height)> resize;
    // Hears each click, app and window command as it runs (the recorder).
    std::function<void(const ScriptCommand&)> played;
};

// Plays a script at the start of each frame, before input is read: every command whose time has
// come runs, in order. A recording instead steps its own frames: NextFrame applies what the window
// did before the frame and gives its time step, and the frame then runs that frame's commands.
class ScriptPlayer final : public engine::WorldSystem {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Script;
    ScriptPlayer(Script script, ScriptTargets targets);
    void ReadInput(engine::World& world) override;
    bool Finished() const { return next >= commands.size(); }
    bool Recorded() const { return recorded; }
    // The next recorded frame's time step, its window commands applied; none after the last frame.
    std::optional<float> NextFrame(engine::World& world);

  private:
    void Execute(engine::World& world, const ScriptCommand& command);
    std::vector<ScriptCommand> commands;
    ScriptTargets targets;
    size_t next = 0;
    bool recorded = false;
};

}  // namespace app
