#pragma once

#include <cstdint>
#include <functional>
#include <istream>
#include <string>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/scene/world.hpp"

namespace app {

// One line of an input script (JSON Lines), at `t` seconds of the run's clock (FrameClock::realTime):
//   {"t":1.0,"touch":"down","id":0,"x":0.5,"y":0.6}   down | move | up; x, y fractions of the screen
//   {"t":2.0,"click":"ContinueButton"}                  press a UI object by name
//   {"t":3.0,"app":"pause"}                             pause | resume | quit
//   {"t":4.0,"screenshot":"shot.png"}
struct ScriptCommand {
    enum class Kind { Touch, Click, App, Screenshot };
    enum class Touch { Down, Move, Up };
    enum class AppAction { Pause, Resume, Quit };

    double t = 0;
    Kind kind = Kind::Touch;
    Touch touch = Touch::Down;
    int finger = 0;
    engine::Vector2 point{0};  // fractions of the screen from the bottom left
    AppAction app = AppAction::Pause;
    std::string text;  // object name or screenshot path
};

// Thrown for a script that cannot be used; the message names the line and what is wrong.
struct ScriptError {
    std::string message;
};

// Commands in file order; their times must not decrease, and a finger moves or lifts only while down.
std::vector<ScriptCommand> ParseScript(std::istream& in, const std::string& sourceName);
// Refuses a file over this size before reading it.
inline constexpr std::uintmax_t kMaxScriptBytes = 64u << 20;
std::vector<ScriptCommand> LoadScript(const std::string& path);

// What a script drives; the runner fills these in with the real input, UI and drawing.
struct ScriptTargets {
    std::function<void(ScriptCommand::Touch, int finger, engine::Vector2 screenPixels)> touch;
    std::function<bool(const std::string& objectName)> click;
    std::function<void(const std::string& path)> screenshot;
};

// Plays a script at the start of each frame, before input is read: every command whose time has
// come runs, in order.
class ScriptPlayer final : public engine::WorldSystem {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Script;
    ScriptPlayer(std::vector<ScriptCommand> commands, ScriptTargets targets);
    void ReadInput(engine::World& world) override;
    bool Finished() const { return next >= commands.size(); }

  private:
    void Execute(engine::World& world, const ScriptCommand& command);
    std::vector<ScriptCommand> commands;
    ScriptTargets targets;
    size_t next = 0;
};

}  // namespace app
