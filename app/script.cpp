/*
 * Turns a text of JSON lines into timed commands, writes commands and recording headers back as
 * such lines, and plays the commands into a running world. LoadScript and ParseScript check line
 * by line and throw a ScriptError at the first fault they refuse; the resulting Script is then
 * moved into a ScriptPlayer. Its cursor `next` is shared by NextFrame and ReadInput and moves
 * forward through the list. A plain script is paced by the world's real-time clock in ReadInput. A
 * recording is paced by its "dt" lines: NextFrame has to come before the frame to give its step,
 * and ReadInput then consumes that frame's commands.
 */
#include "app/script.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/log/log.hpp"
#include "engine/screen/screen.hpp"

namespace app {
namespace {

using Json = nlohmann::json;

// A row tying an enum value to its spelling. Parsing and writing share the same tables, so a word
// changed here changes both what is accepted and what is written.
template <class E>
struct Word {
    const char* text;
    E value;
};
constexpr Word<ScriptCommand::Touch> kTouches[] = {{"down", ScriptCommand::Touch::Down},
                                                   {"move", ScriptCommand::Touch::Move},
                                                   {"up", ScriptCommand::Touch::Up}};
constexpr Word<ScriptCommand::AppAction> kApps[] = {{"pause", ScriptCommand::AppAction::Pause},
                                                    {"resume", ScriptCommand::AppAction::Resume},
                                                    {"quit", ScriptCommand::AppAction::Quit}};
constexpr Word<ScriptCommand::WindowEvent> kWindows[] = {
    {"focus-lost", ScriptCommand::WindowEvent::FocusLost},
    {"focus-gained", ScriptCommand::WindowEvent::FocusGained},
    {"minimized", ScriptCommand::WindowEvent::Minimized},
    {"restored", ScriptCommand::WindowEvent::Restored},
    {"resized", ScriptCommand::WindowEvent::Resized}};

// Looks for an exact, case-sensitive match and gives null for an unknown word, which the callers
// turn into an error listing the choices. The loop takes rows by reference, so the pointer leads
// into the table itself and outlives the call.
template <class E, size_t N>
const E* Meaning(const Word<E> (&words)[N], const std::string& text) {
    for (const Word<E>& w : words)
        if (text == w.text) return &w.value;
    return nullptr;
}

template <class E, size_t N>
const char* Spelling(const Word<E> (&words)[N], E value) {
    for (const Word<E>& w : words)
        if (w.value == value) return w.text;
    // A value without a row gets the first row's word, so a value added to an enum needs its row
    // too, or it is written as something else.
    return words[0].text;
}

// Throws with "source:line: what" as the message. Being noreturn, it lets callers go on after a
// failed check without an else, as in dereferencing an iterator just tested.
[[noreturn]] void Fail(const std::string& source, int line, const std::string& what) {
    throw ScriptError{source + ":" + std::to_string(line) + ": " + what};
}

// Accepts whole numbers and fractions alike; a missing key and a value of another type give the
// same message.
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

// The key must be present: at() throws the library's own exception for a missing one, not a
// ScriptError. ParseLine calls this after finding the key that decides the line's kind.
std::string Text(const Json& j, const char* key, const std::string& source, int line) {
    const Json& v = j.at(key);
    if (!v.is_string() || v.get<std::string>().empty())
        Fail(source, line, std::string("\"") + key + "\" must be a non-empty string");
    return v.get<std::string>();
}

// Takes JSON true or false and nothing looser: 0, 1 and "true" in quotes are refused.
bool Flag(const Json& j, const char* key, const std::string& source, int line) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean())
        Fail(source, line, std::string("\"") + key + "\" must be true or false");
    return it->get<bool>();
}

int Pixels(const Json& j, const char* key, const std::string& source, int line) {
    const double v = Number(j, key, source, line);
    // The range is tested first, so the cast to int is made on a value that fits. 1080 and 1080.0
    // pass; 1080.5 casts to 1080, differs and is refused.
    if (v < 1 || v > 16384 || v != static_cast<int>(v))
        Fail(source, line, std::string("\"") + key + "\" must be a whole number of pixels, 1-16384");
    return static_cast<int>(v);
}

Recording ParseRecording(const Json& j, const std::string& source, int line) {
    CheckKeys(j, {"recording"}, source, line);
    const Json& r = j.at("recording");
    if (!r.is_object()) Fail(source, line, "\"recording\" must be an object");
    Recording out;
    // Inside this block a missing key or a wrong type makes the library throw, and the catch below
    // turns that into one message. The ScriptError from Fail is another type and passes through
    // with its own words.
    try {
        out.version = r.at("version").get<std::string>();
        out.data = r.at("data").get<std::string>();
        out.hand = r.at("hand").get<bool>();
        // Numbers are taken only as the whole numbers they must be: the library would cast a
        // fraction or a number out of range without a word (undefined past the type's range).
        const Json& seed = r.at("seed");
        // The parser holds a non-negative whole number as unsigned; the second test admits one
        // held as signed. 7.0 counts as a fraction to the library and is refused.
        if (!seed.is_number_unsigned() && !(seed.is_number_integer() && seed.get<long long>() >= 0))
            Fail(source, line, "\"recording\" \"seed\" must be a whole number, 0 or more");
        out.seed = seed.get<unsigned long long>();
        const Json& prefs = r.at("prefs");
        if (!prefs.is_object()) Fail(source, line, "\"recording\" \"prefs\" must be an object");
        for (const auto& [key, value] : prefs.items()) {
            // Compared in the type the value is held in, before narrowing: 4294967295 is refused
            // here, where get<int> alone would make it -1. Negative numbers are held as signed and
            // take the second branch.
            const bool whole = value.is_number_unsigned()
                                   ? value.get<unsigned long long>() <=
                                         static_cast<unsigned long long>(std::numeric_limits<int>::max())
                                   : value.is_number_integer() &&
                                         value.get<long long>() >= std::numeric_limits<int>::min() &&
                                         value.get<long long>() <= std::numeric_limits<int>::max();
            if (!whole) Fail(source, line, "\"recording\" preference \"" + key + "\" must be a whole number");
            out.prefs.emplace(key, value.get<int>());
        }
    } catch (const Json::exception&) {
        Fail(source, line, "\"recording\" needs \"version\", \"seed\", \"data\", \"hand\" and \"prefs\"");
    }
    // Outside the try because Pixels does its own checking and names the missing or bad key
    // itself.
    out.width = Pixels(r, "width", source, line);
    out.height = Pixels(r, "height", source, line);
    return out;
}

// Checks go from general to particular: the time, exactly one kind, whether that kind may stand in
// this file, then the fields of the kind. The later branches rely on the earlier checks, so the
// order matters.
ScriptCommand ParseLine(const Json& j, bool recording, const std::string& source, int line) {
    ScriptCommand c;
    c.t = Number(j, "t", source, line);
    if (c.t < 0) Fail(source, line, "\"t\" must not be negative");
    int kinds = 0;
    for (const char* kind : {"touch", "click", "app", "screenshot", "dt", "window"})
        kinds += static_cast<int>(j.contains(kind));
    // A line with both "touch" and "click" counts 2 and one with just "t" counts 0; both stop
    // here. That is why the last else below can take "window" as present.
    if (kinds != 1)
        Fail(source, line,
             "a line needs exactly one of \"touch\", \"click\", \"app\", \"screenshot\"" +
                 std::string(recording ? ", \"dt\", \"window\"" : ""));
    if ((j.contains("dt") || j.contains("window")) && !recording)
        Fail(source, line,
             "\"dt\" and \"window\" lines belong to recordings, which begin with a \"recording\" line");
    if (j.contains("touch")) {
        c.kind = ScriptCommand::Kind::Touch;
        CheckKeys(j, {"touch", "id", "x", "y"}, source, line);
        const std::string phase = Text(j, "touch", source, line);
        const auto* touch = Meaning(kTouches, phase);
        if (!touch) Fail(source, line, "\"touch\" must be down, move or up, not '" + phase + "'");
        c.touch = *touch;
        // A script using one finger may leave "id" out and gets finger 0.
        const double id = j.contains("id") ? Number(j, "id", source, line) : 0.0;
        // ParseScript indexes its ten-entry array with this number, so the two limits have to
        // change together.
        if (id < 0 || id > 9 || id != static_cast<int>(id)) Fail(source, line, "\"id\" must be a finger 0-9");
        c.finger = static_cast<int>(id);
        c.x = Number(j, "x", source, line);
        c.y = Number(j, "y", source, line);
        // A recorded finger dragged past the window's edge was reported there.
        if (!recording && (c.x < 0 || c.x > 1 || c.y < 0 || c.y > 1))
            Fail(source, line, "\"x\" and \"y\" are fractions of the screen, 0-1");
    } else if (j.contains("click")) {
        c.kind = ScriptCommand::Kind::Click;
        CheckKeys(j, {"click"}, source, line);
        c.text = Text(j, "click", source, line);
    } else if (j.contains("app")) {
        c.kind = ScriptCommand::Kind::App;
        CheckKeys(j, {"app"}, source, line);
        const std::string action = Text(j, "app", source, line);
        const auto* app = Meaning(kApps, action);
        if (!app) Fail(source, line, "\"app\" must be pause, resume or quit, not '" + action + "'");
        c.app = *app;
    } else if (j.contains("screenshot")) {
        c.kind = ScriptCommand::Kind::Screenshot;
        CheckKeys(j, {"screenshot"}, source, line);
        c.text = Text(j, "screenshot", source, line);
    } else if (j.contains("dt")) {
        c.kind = ScriptCommand::Kind::Frame;
        CheckKeys(j, {"dt"}, source, line);
        const double dt = Number(j, "dt", source, line);
        if (dt < 0 || dt > 1) Fail(source, line, "\"dt\" must be between 0 and 1 seconds");
        c.dt = static_cast<float>(dt);
    } else {
        c.kind = ScriptCommand::Kind::Window;
        // The event is read before the keys are checked, unlike in the other branches, because it
        // decides which keys are allowed: a size for "resized", "paused" for the rest.
        const std::string event = Text(j, "window", source, line);
        const auto* window = Meaning(kWindows, event);
        if (!window)
            Fail(source, line,
                 "\"window\" must be focus-lost, focus-gained, minimized, restored or resized, not '" +
                     event + "'");
        c.window = *window;
        if (c.window == ScriptCommand::WindowEvent::Resized) {
            CheckKeys(j, {"window", "width", "height"}, source, line);
            c.width = Pixels(j, "width", source, line);
            c.height = Pixels(j, "height", source, line);
        } else {
            CheckKeys(j, {"window", "paused"}, source, line);
            c.paused = Flag(j, "paused", source, line);
        }
    }
    return c;
}

}  // namespace

const char* NameOf(ScriptCommand::Touch phase) {
    return Spelling(kTouches, phase);
}
const char* NameOf(ScriptCommand::AppAction action) {
    return Spelling(kApps, action);
}
const char* NameOf(ScriptCommand::WindowEvent event) {
    return Spelling(kWindows, event);
}

// Writes just the fields that belong to the command's kind, since CheckKeys would refuse extra
// ones on reading back. The ordered JSON type keeps "t" first, and dump() without an indent gives
// a single line, escaping line breaks inside texts.
std::string LineOf(const ScriptCommand& c) {
    nlohmann::ordered_json line{{"t", c.t}};
    switch (c.kind) {
        case ScriptCommand::Kind::Touch:
            line["touch"] = NameOf(c.touch);
            line["id"] = c.finger;
            line["x"] = c.x;
            line["y"] = c.y;
            break;
        case ScriptCommand::Kind::Click:
            line["click"] = c.text;
            break;
        case ScriptCommand::Kind::App:
            line["app"] = NameOf(c.app);
            break;
        case ScriptCommand::Kind::Screenshot:
            line["screenshot"] = c.text;
            break;
        case ScriptCommand::Kind::Frame:
            // Widening to double is exact and the library prints enough digits to restore it, so
            // the cast back in ParseLine yields the same float step.
            line["dt"] = static_cast<double>(c.dt);
            break;
        case ScriptCommand::Kind::Window:
            line["window"] = NameOf(c.window);
            if (c.window == ScriptCommand::WindowEvent::Resized) {
                line["width"] = c.width;
                line["height"] = c.height;
            } else {
                line["paused"] = c.paused;
            }
            break;
    }
    return line.dump();
}

// The key names have to match those ParseRecording looks up. "t" is written as 0, but reading the
// header back ignores it.
std::string LineOf(const Recording& header) {
    return nlohmann::ordered_json{{"t", 0},
                                  {"recording",
                                   {{"version", header.version},
                                    {"seed", header.seed},
                                    {"data", header.data},
                                    {"width", header.width},
                                    {"height", header.height},
                                    {"hand", header.hand},
                                    {"prefs", header.prefs}}}}
        .dump();
}

Script ParseScript(std::istream& in, const std::string& sourceName) {
    Script script;
    std::vector<ScriptCommand>& out = script.commands;
    // Which fingers are down at this point of a plain script, by id.
    std::array<bool, 10> down{};
    std::string text;
    bool first = true;
    for (int line = 1; std::getline(in, text); ++line) {
        // Blank lines are skipped yet still counted, so error messages give the line number an
        // editor shows. The "\r" covers files with Windows line ends.
        if (text.find_first_not_of(" \t\r") == std::string::npos) continue;
        // No newline after it: the file ends there, as a recording stopped mid-write does.
        const bool cutOff = in.eof();
        Json j;
        try {
            j = Json::parse(text);
        } catch (const Json::exception& e) {
            // A half-written last line is dropped from a recording but is an error in a plain
            // script. A last line that parses is kept even without its newline.
            if (cutOff && script.recording) break;
            // Not only syntax: a number too large for a double is an out-of-range error.
            const std::string what = e.what();
            // Drops the library's bracketed error id from the front and keeps its readable text.
            Fail(sourceName, line, "not valid JSON (" + what.substr(what.find("] ") + 2) + ")");
        }
        if (!j.is_object()) Fail(sourceName, line, "each line must be a JSON object");
        if (j.contains("recording")) {
            if (!first) Fail(sourceName, line, "only the first line may be the \"recording\" line");
            script.recording = ParseRecording(j, sourceName, line);
            first = false;
            continue;
        }
        first = false;
        ScriptCommand c = ParseLine(j, script.recording.has_value(), sourceName, line);
        // Equal times are allowed and keep their file order. ReadInput depends on this order, as
        // it stops at the first command that is not yet due.
        if (!out.empty() && c.t < out.back().t) Fail(sourceName, line, "times must not go backwards");
        // A recording holds the fingers as the game received them, whatever they were.
        if (c.kind == ScriptCommand::Kind::Touch && !script.recording) {
            bool& isDown = down[static_cast<size_t>(c.finger)];
            // A move or an up needs an earlier down of the same finger; a second down is let
            // through.
            if (c.touch != ScriptCommand::Touch::Down && !isDown)
                Fail(sourceName, line, "finger " + std::to_string(c.finger) + " is not down");
            isDown = c.touch != ScriptCommand::Touch::Up;
        }
        out.push_back(std::move(c));
    }
    if (script.recording) {
        // What follows the last frame's end belongs to a frame that never finished.
        auto last = std::find_if(out.rbegin(), out.rend(),
                                 [](const ScriptCommand& c) { return c.kind == ScriptCommand::Kind::Frame; });
        // base() of the found reverse iterator is the position just after the last "dt" line. With
        // dt, touch, dt, click, the click goes; with no "dt" line at all, the whole list does.
        out.erase(last.base(), out.end());
    }
    return script;
}

Script LoadScript(const std::string& path) {
    std::error_code ec;
    // When the size cannot be read this check is passed over, and opening the file decides.
    if (const auto size = std::filesystem::file_size(path, ec); !ec && size > kMaxScriptBytes)
        throw ScriptError{"script '" + path + "' is larger than 64 MB"};
    std::ifstream in(path);
    if (!in) throw ScriptError{"cannot read script '" + path + "'"};
    return ParseScript(in, path);
}

// Moving the commands out leaves `script.recording` untouched, so it can still be asked
// afterwards.
ScriptPlayer::ScriptPlayer(Script script, ScriptTargets targets)
    : commands(std::move(script.commands)),
      targets(std::move(targets)),
      recorded(script.recording.has_value()) {}

std::optional<float> ScriptPlayer::NextFrame(engine::World& world) {
    // Window events at the head of the frame run before it starts, so a pause or new size is in
    // place by then. One that follows another command waits for ReadInput.
    while (next < commands.size() && commands[next].kind == ScriptCommand::Kind::Window)
        Execute(world, commands[next++]);
    // Looks ahead without moving `next`, leaving the commands in between for ReadInput. Nothing is
    // returned once the recording has played out, or for a plain script, which has no "dt" lines.
    for (size_t i = next; i < commands.size(); ++i)
        if (commands[i].kind == ScriptCommand::Kind::Frame) return commands[i].dt;
    return std::nullopt;
}

void ScriptPlayer::ReadInput(engine::World& world) {
    if (recorded) {
        // This frame's commands, up to and with its end.
        while (next < commands.size()) {
            const ScriptCommand& c = commands[next++];
            // The "dt" line is already consumed here, so the next call starts with the following
            // frame's commands.
            if (c.kind == ScriptCommand::Kind::Frame) break;
            Execute(world, c);
        }
        return;
    }
    // A command is due in the first frame whose run's clock has reached it: real seconds since the
    // start, which go on through a pause (so a script can resume) and are not slowed by slow motion.
    while (next < commands.size() && commands[next].t <= world.Clock().realTime + 1e-6) {
        Execute(world, commands[next]);
        ++next;
    }
}

void ScriptPlayer::Execute(engine::World& world, const ScriptCommand& c) {
    // Reported before it takes effect. Touches are left out because the recorder hears finger
    // events from the world itself and would otherwise hold them twice.
    if (targets.played && c.kind != ScriptCommand::Kind::Touch && c.kind != ScriptCommand::Kind::Screenshot)
        targets.played(c);
    switch (c.kind) {
        case ScriptCommand::Kind::Touch: {
            // Fractions become pixels by the screen size of this moment, so a resize played
            // earlier changes where later touches land: 0.5 of a width of 1080 is 540.
            const engine::Vector2 pixels{static_cast<float>(c.x * engine::Screen::width),
                                         static_cast<float>(c.y * engine::Screen::height)};
            if (targets.touch) targets.touch(c.touch, c.finger, pixels);
            break;
        }
        case ScriptCommand::Kind::Click:
            // A missing handler and a name that finds no button both end in a warning, and the
            // script plays on.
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
        case ScriptCommand::Kind::Frame:
            break;
        case ScriptCommand::Kind::Window:
            if (c.window == ScriptCommand::WindowEvent::Resized) {
                // The runner sets this target for headless runs, where it changes the Screen size
                // directly; without it the line has no effect here.
                if (targets.resize) targets.resize(c.width, c.height);
            } else if (world.ApplicationPaused() != c.paused) {
                // The window pauses and resumes only by a change of its verdict.
                world.SetApplicationPaused(c.paused);
            }
            break;
    }
}

}  // namespace app
