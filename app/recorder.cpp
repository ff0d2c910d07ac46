#include "app/recorder.hpp"

#include <SDL_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/input/touch_input.hpp"
#include "engine/screen/screen.hpp"

namespace app {

namespace fs = std::filesystem;

std::string DataDigest(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().lexically_relative(folder));
    std::sort(files.begin(), files.end());
    // FNV-1a, 64 bits: names and contents, each ended by a zero byte so that no two folders run together.
    std::uint64_t hash = 14695981039346656037ull;
    auto feed = [&hash](const char* bytes, size_t n) {
        for (size_t i = 0; i < n; ++i)
            hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 1099511628211ull;
    };
    for (const fs::path& file : files) {
        const std::string name = file.generic_string();
        feed(name.c_str(), name.size() + 1);
        std::ifstream in(folder / file, std::ios::binary);
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        feed(content.c_str(), content.size() + 1);
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

Recorder::Recorder(const std::string& path) {
    if (!path.empty()) file = std::make_unique<LineFile>(path, "recording");
}

Recorder::~Recorder() = default;

void Recorder::Keep(ScriptCommand command) {
    if (file) file->Add(LineOf(command));
    switch (command.kind) {
        case ScriptCommand::Kind::Frame:
            if (steps.empty() || steps.back().dt != command.dt) steps.push_back({command.dt, 0});
            ++steps.back().frames;
            ++frames;
            break;
        case ScriptCommand::Kind::Touch:
            fingers.push_back({command.x, command.y, frames, static_cast<uint8_t>(command.touch),
                               static_cast<uint8_t>(command.finger)});
            break;
        default:
            commands.push_back({frames, fingers.size(), std::move(command)});
            break;
    }
}

void Recorder::Add(ScriptCommand command) {
    // Rounded as the trace rounds: the time is for reading; the frames' steps are what replays.
    if (world) now = std::round(world->Clock().realTime * 1e6) / 1e6;
    // The screen changes between frames only (the window opening, a resize, fullscreen), so the
    // first line after a change comes before anything of the frame it changed for.
    if (world && (engine::Screen::width != width || engine::Screen::height != height)) {
        width = engine::Screen::width;
        height = engine::Screen::height;
        ScriptCommand resized;
        resized.t = now;
        resized.kind = ScriptCommand::Kind::Window;
        resized.window = ScriptCommand::WindowEvent::Resized;
        resized.width = width;
        resized.height = height;
        Keep(std::move(resized));
    }
    command.t = now;
    Keep(std::move(command));
}

Script Recorder::Session() const {
    Script script;
    script.recording = header;
    script.commands.reserve(frames + fingers.size() + commands.size());
    size_t finger = 0, command = 0;
    uint32_t frame = 0;
    for (const Steps& run : steps) {
        for (uint32_t i = 0; i < run.frames; ++i, ++frame) {
            // The frame's own events in the order they came.
            for (;;) {
                if (command < commands.size() && commands[command].frame == frame &&
                    commands[command].fingersBefore <= finger) {
                    script.commands.push_back(commands[command++].command);
                } else if (finger < fingers.size() && fingers[finger].frame == frame) {
                    const Finger& f = fingers[finger++];
                    ScriptCommand touch;
                    touch.kind = ScriptCommand::Kind::Touch;
                    touch.touch = static_cast<ScriptCommand::Touch>(f.phase);
                    touch.finger = f.finger;
                    touch.x = f.x;
                    touch.y = f.y;
                    script.commands.push_back(touch);
                } else {
                    break;
                }
            }
            ScriptCommand end;
            end.kind = ScriptCommand::Kind::Frame;
            end.dt = run.dt;
            script.commands.push_back(end);
        }
    }
    return script;
}

void Recorder::Start(engine::World& recorded, const Recording& session) {
    world = &recorded;
    header = session;
    width = header.width;
    height = header.height;
    if (file) {
        file->Add(LineOf(header));
        file->Flush();
    }
    recorded.GetOrAddSystem<engine::TouchInput>().onDelivered = [this](engine::TouchPhase phase, int finger,
                                                                       engine::Vector2 point) {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Touch;
        c.touch = phase;
        c.finger = finger;
        c.x = static_cast<double>(point.x) / engine::Screen::width;
        c.y = static_cast<double>(point.y) / engine::Screen::height;
        Add(std::move(c));
    };
    recorded.AddSystem<Hooks>(*this);
}

void Recorder::Played(const ScriptCommand& c) {
    switch (c.kind) {
        case ScriptCommand::Kind::Click:
        case ScriptCommand::Kind::App:
            quit = quit || (c.kind == ScriptCommand::Kind::App && c.app == ScriptCommand::AppAction::Quit);
            Add(c);
            break;
        case ScriptCommand::Kind::Window:
            // A new size is written as the screen takes it.
            if (c.window != ScriptCommand::WindowEvent::Resized) Add(c);
            break;
        default:
            break;
    }
}

void Recorder::Hooks::HandleSdlEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT) return;
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Window;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
            c.window = ScriptCommand::WindowEvent::FocusLost;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            c.window = ScriptCommand::WindowEvent::FocusGained;
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            c.window = ScriptCommand::WindowEvent::Minimized;
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            c.window = ScriptCommand::WindowEvent::Restored;
            break;
        default:
            return;
    }
    // The window has had its say by now: the pause is the one it left.
    c.paused = recorder.world->ApplicationPaused();
    recorder.Played(c);
}

Recorder::Hooks::~Hooks() {
    // The world goes: a session that ended without a script's quit ended by the window, a signal or
    // its limits.
    recorder.world = nullptr;
    if (!recorder.quit) {
        ScriptCommand quit;
        quit.kind = ScriptCommand::Kind::App;
        quit.app = ScriptCommand::AppAction::Quit;
        recorder.Add(std::move(quit));
    }
    if (recorder.file) recorder.file->Flush();
}

void Recorder::Hooks::EndFrame(engine::World& world) {
    ScriptCommand end;
    end.kind = ScriptCommand::Kind::Frame;
    end.dt = world.Clock().realDeltaTime;
    recorder.Add(std::move(end));
    if (recorder.file) recorder.file->Flush();
    // A session that can no longer be recorded ends as a trace that can no longer be written does.
    if (recorder.Failed()) world.Quit();
}

}  // namespace app
