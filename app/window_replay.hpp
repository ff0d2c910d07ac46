#pragma once

#include <SDL_events.h>

#include <chrono>
#include <optional>
#include <vector>

#include "app/script.hpp"
#include "engine/app/application.hpp"
#include "engine/render/gl_renderer.hpp"

namespace app {

// When a replay's frames are due: their recorded steps against the real seconds that pass, at the
// chosen speed. Space pauses and resumes, Right steps one frame (and pauses), D runs at double
// speed and back.
class ReplayPace {
  public:
    // Whether `key` is one of the replay's; if so it has been acted on.
    bool HandleKey(SDL_Keycode key);
    // Real seconds passed since the last call.
    void Played(double realSeconds);
    bool Due() const { return steps > 0 || (!paused && ahead <= 0); }
    // A frame of `dt` recorded seconds was stepped.
    void Stepped(float dt);
    // Real seconds until the next frame is due (while it runs).
    double Wait() const { return ahead > 0 ? ahead / speed : 0; }
    bool Paused() const { return paused; }
    double Speed() const { return speed; }

  private:
    double ahead = 0;  // recorded seconds stepped beyond the seconds played, scaled by the speed
    double speed = 1;
    int steps = 0;  // single frames asked for
    bool paused = false;
};

// Plays a recording in the window at its recorded pace (see ReplayPace), the player's own input and
// focus kept out of the game it shows.
class WindowReplay {
  public:
    WindowReplay(engine::Application& application, engine::World& world, ScriptPlayer& player);
    // Until the recording ends, a limit, the window's close or a signal; then the screenshot and
    // World::Quit(). Returns the process exit code.
    int Run(const engine::RunLimits& limits);

  private:
    bool HandleEvent(const SDL_Event& e);
    void ShowState();

    engine::Application& application;
    engine::World& world;
    ScriptPlayer& player;
    ReplayPace pace;
};

// Shows a kill replay's frames (KillReplay::View) in the window, slowed down and with the camera a
// little closer. A tap, Escape or the window's close ends it; F12 saves the frame shown. What the
// window says meanwhile of its focus, size and close waits for the live game, which hears it after.
class KillReplayWindow {
  public:
    static constexpr double kSpeed = 0.5;
    // World units the camera comes forward, towards the boss, for the pictures only.
    static constexpr float kCloser = 3.0f;

    explicit KillReplayWindow(engine::Application& application) : application(application) {}
    ~KillReplayWindow();
    KillReplayWindow(const KillReplayWindow&) = delete;
    KillReplayWindow& operator=(const KillReplayWindow&) = delete;

    bool Show(engine::World& replay, float dt);

  private:
    // False when the event ends the replay.
    bool HandleEvent(const SDL_Event& e);

    engine::Application& application;
    std::optional<engine::GlRenderer> renderer;  // made for the first frame shown
    std::vector<SDL_Event> kept;
    std::chrono::steady_clock::time_point due;
    bool screenshot = false;
};

}  // namespace app
