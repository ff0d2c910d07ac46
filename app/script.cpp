#include "app/script.hpp"

#include <array>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/screen/screen.hpp"

namespace app {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& source, int line, const std::string& what) {
    throw ScriptError{source + ":" + std::to_string(line) + ": " + what};
}

double Number(const Json& j, const char* key, const std::string& source, int line) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number())
        Fail(source, line, std::string("\"") + key + "\" must be a number");
    return it->get<double>();
}

// Keys a line of each kind may have besides "t"; anything else is most likely a typo.
void CheckKeys(const Json& j, std::initializer_list<const char*> allowed, const std::string& source,
               int line) {
    for (const auto& [key, value] : j.items()) {
        if (key == "t") continue;
        bool known = false;
        for (const char* a : allowed) known = known || key == a;
        if (!known) Fail(source, line, "unknown key \"" + key + "\"");
    }
}

std::string Text(const Json& j, const char* key, const std::string& source, int line) {
    const Json& v = j.at(key);
    if (!v.is_string() || v.get<std::string>().empty())
        Fail(source, line, std::string("\"") + key + "\" must be a non-empty string");
    return v.get<std::string>();
}

ScriptCommand ParseLine(const Json& j, const std::string& source, int line) {
    if (!j.is_object()) Fail(source, line, "each line must be a JSON object");
    ScriptCommand c;
    c.t = Number(j, "t", source, line);
    if (c.t < 0) Fail(source, line, "\"t\" must not be negative");
    const int kinds = static_cast<int>(j.contains("touch")) + static_cast<int>(j.contains("click")) +
                      static_cast<int>(j.contains("app")) + static_cast<int>(j.contains("screenshot"));
    if (kinds != 1)
        Fail(source, line, "a line needs exactly one of \"touch\", \"click\", \"app\", \"screenshot\"");
    if (j.contains("touch")) {
        c.kind = ScriptCommand::Kind::Touch;
        CheckKeys(j, {"touch", "id", "x", "y"}, source, line);
        const std::string phase = Text(j, "touch", source, line);
        if (phase == "down") {
            c.touch = ScriptCommand::Touch::Down;
        } else if (phase == "move") {
            c.touch = ScriptCommand::Touch::Move;
        } else if (phase == "up") {
            c.touch = ScriptCommand::Touch::Up;
        } else {
            Fail(source, line, "\"touch\" must be down, move or up, not '" + phase + "'");
        }
        const double id = j.contains("id") ? Number(j, "id", source, line) : 0.0;
        if (id < 0 || id > 9 || id != static_cast<int>(id)) Fail(source, line, "\"id\" must be a finger 0-9");
        c.finger = static_cast<int>(id);
        const double x = Number(j, "x", source, line), y = Number(j, "y", source, line);
        if (x < 0 || x > 1 || y < 0 || y > 1)
            Fail(source, line, "\"x\" and \"y\" are fractions of the screen, 0-1");
        c.point = {static_cast<float>(x), static_cast<float>(y)};
    } else if (j.contains("click")) {
        c.kind = ScriptCommand::Kind::Click;
        CheckKeys(j, {"click"}, source, line);
        c.text = Text(j, "click", source, line);
    } else if (j.contains("app")) {
        c.kind = ScriptCommand::Kind::App;
        CheckKeys(j, {"app"}, source, line);
        const std::string action = Text(j, "app", source, line);
        if (action == "pause") {
            c.app = ScriptCommand::AppAction::Pause;
        } else if (action == "resume") {
            c.app = ScriptCommand::AppAction::Resume;
        } else if (action == "quit") {
            c.app = ScriptCommand::AppAction::Quit;
        } else {
            Fail(source, line, "\"app\" must be pause, resume or quit, not '" + action + "'");
        }
    } else {
        c.kind = ScriptCommand::Kind::Screenshot;
        CheckKeys(j, {"screenshot"}, source, line);
        c.text = Text(j, "screenshot", source, line);
    }
    return c;
}

}  // namespace

std::vector<ScriptCommand> ParseScript(std::istream& in, const std::string& sourceName) {
    std::vector<ScriptCommand> out;
    std::array<bool, 10> down{};
    std::string text;
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        Json j;
        try {
            j = Json::parse(text);
        } catch (const Json::exception& e) {
            // Not only syntax: a number too large for a double is an out-of-range error.
            const std::string what = e.what();
            Fail(sourceName, line, "not valid JSON (" + what.substr(what.find("] ") + 2) + ")");
        }
        ScriptCommand c = ParseLine(j, sourceName, line);
        if (!out.empty() && c.t < out.back().t) Fail(sourceName, line, "times must not go backwards");
        if (c.kind == ScriptCommand::Kind::Touch) {
            bool& isDown = down[static_cast<size_t>(c.finger)];
            if (c.touch != ScriptCommand::Touch::Down && !isDown)
                Fail(sourceName, line, "finger " + std::to_string(c.finger) + " is not down");
            isDown = c.touch != ScriptCommand::Touch::Up;
        }
        out.push_back(std::move(c));
    }
    return out;
}

std::vector<ScriptCommand> LoadScript(const std::string& path) {
    std::error_code ec;
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxScriptBytes)
        throw ScriptError{"script '" + path + "' is larger than 64 MB"};
    std::ifstream in(path);
    if (!in) throw ScriptError{"cannot read script '" + path + "'"};
    return ParseScript(in, path);
}

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands, ScriptTargets targets)
    : commands(std::move(commands)), targets(std::move(targets)) {}

void ScriptPlayer::ReadInput(engine::World& world) {
    // A command is due in the first frame whose run's clock has reached it: real seconds since the
    // start, which go on through a pause (so a script can resume) and are not slowed by slow motion.
    while (next < commands.size() && commands[next].t <= world.Clock().realTime + 1e-6) {
        Execute(world, commands[next]);
        ++next;
    }
}

void ScriptPlayer::Execute(engine::World& world, const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommand::Kind::Touch: {
            const engine::Vector2 pixels{c.point.x * static_cast<float>(engine::Screen::width),
                                         c.point.y * static_cast<float>(engine::Screen::height)};
            if (targets.touch) targets.touch(c.touch, c.finger, pixels);
            break;
        }
        case ScriptCommand::Kind::Click:
            if (!targets.click || !targets.click(c.text))
                engine::Log::Warning("script: no button named '" + c.text + "' to press");
            break;
        case ScriptCommand::Kind::App:
            switch (c.app) {
                case ScriptCommand::AppAction::Pause:
                    world.SetApplicationPaused(true);
                    break;
                case ScriptCommand::AppAction::Resume:
                    world.SetApplicationPaused(false);
                    break;
                case ScriptCommand::AppAction::Quit:
                    world.Quit();
                    break;
            }
            break;
        case ScriptCommand::Kind::Screenshot:
            if (targets.screenshot) {
                targets.screenshot(c.text);
            } else {
                engine::Log::Warning("script: no screenshots in this run ('" + c.text + "')");
            }
            break;
    }
}

}  // namespace app
