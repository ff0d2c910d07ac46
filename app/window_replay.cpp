/*
 * Steps a recorded session in the window at its recorded pace, and shows a kill replay there
 * slowed down. In Run, Played lowers the pace's lead by the real time passed, Due lets a frame
 * step, and Stepped adds that frame's recorded time. The event filter keeps the viewer's input
 * from the game and hands replay keys to the pace. The kill replay polls SDL itself in Show and
 * gives held-back window and quit events back when destroyed.
 */
#include "app/window_replay.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/app/quit_signal.hpp"
#include "engine/app/screenshot_files.hpp"
#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/transform.hpp"

namespace app {
namespace {

// Behind the recording by more than this, the replay goes on from where it is rather than rushing.
constexpr double kMostBehind = 0.25;
// Frames stepped before the window is drawn again, when catching up.
constexpr int kMostFramesPerDraw = 4;
// Seconds between draws while nothing is due, so that the window answers at once.
constexpr double kPausedRedraw = 0.016;

}  // namespace

bool ReplayPace::HandleKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_SPACE:
            paused = !paused;
            // Steps still queued are dropped, so that pausing does not let them run on.
            steps = 0;
            return true;
        case SDLK_RIGHT:
            paused = true;
            ++steps;
            return true;
        case SDLK_d:
            speed = speed == 1 ? 2 : 1;
            return true;
        default:
            return false;
    }
}

// At normal speed, a 1 s stall from a lead of 0 leaves `ahead` at -0.25; sixteen frames of 0.016 s
// bring it to 0.006, at most four per draw.
void ReplayPace::Played(double realSeconds) {
    if (paused) return;
    // A stall is not made up for by rushing through what it held up.
    ahead = std::max(ahead - realSeconds * speed, -kMostBehind);
}

void ReplayPace::Stepped(float dt) {
    if (steps > 0) {
        // A single step leaves `ahead` alone, so play resumes with the lead it was paused at.
        --steps;
    } else {
        ahead += dt;
    }
}

WindowReplay::WindowReplay(engine::Application& application, engine::World& world, ScriptPlayer& player)
    : application(application), world(world), player(player) {
    application.SetEventFilter([this](const SDL_Event& e) { return HandleEvent(e); });
    ShowState();
}

bool WindowReplay::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            return true;
        case SDL_WINDOWEVENT:
            // The recording holds the session's own focus changes; the viewer's are not the game's.
            return e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                   e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                   e.window.event == SDL_WINDOWEVENT_MINIMIZED || e.window.event == SDL_WINDOWEVENT_RESTORED;
        case SDL_KEYDOWN:
            // Repeats are not acted on, or a held Space would flip between pause and play.
            if (e.key.repeat || !pace.HandleKey(e.key.keysym.sym)) return false;
            ShowState();
            return true;
        default:
            return false;
    }
}

void WindowReplay::ShowState() {
    const char* state = pace.Paused() ? "Boss Arena - replay, paused (Space plays, Right steps)"
                        : pace.Speed() > 1
                            ? "Boss Arena - replay at double speed (D for normal)"
                            : "Boss Arena - replay (Space pauses, Right steps, D doubles the speed)";
    SDL_SetWindowTitle(application.GetWindow().Handle(), state);
}

int WindowReplay::Run(const engine::RunLimits& limits) {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    long frames = 0;
    bool ended = false;
    while (!ended && application.PollEvents()) {
        const auto now = Clock::now();
        pace.Played(std::chrono::duration<double>(now - last).count());
        last = now;
        int stepped = 0;
        while (!ended && pace.Due() && stepped < kMostFramesPerDraw) {
            const std::optional<float> dt = player.NextFrame(world);
            ended = !dt;
            if (ended) break;
            world.Frame(*dt);
            pace.Stepped(*dt);
            ++stepped;
            ++frames;
            // The 1e-9 absorbs rounding in the clock, which could otherwise land just short of the
            // limit.
            ended = (limits.frames && frames >= *limits.frames) ||
                    (limits.seconds && world.Clock().realTime + 1e-9 >= *limits.seconds) ||
                    world.QuitRequested();
            // The recorded session's kill replay, shown as it was; the recording goes on from there.
            if (application.BetweenFrames()) {
                // Restarting the clock keeps the time spent in there out of the next Played, which
                // would otherwise count it as a stall.
                last = Clock::now();
                break;
            }
        }
        // Paused, or early for the next frame: the frame shown is drawn again as it stands.
        if (stepped == 0) application.Renderer().Render(world, true);
        application.GetWindow().Swap();
        // Waits are capped at 0.016 s so that events are polled often; a lead of 0.02 at double
        // speed waits 0.01 s.
        const double wait = pace.Paused() ? kPausedRedraw : std::min(pace.Wait(), kPausedRedraw);
        std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
    const int code =
        limits.screenshotPath.empty() || application.WriteScreenshot(limits.screenshotPath) ? 0 : 1;
    world.Quit();
    return code;
}

KillReplayWindow::~KillReplayWindow() {
    if (renderer) renderer->ReleaseGpu();
    // Pushed in the order they arrived; SDL copies each event into its queue.
    for (SDL_Event& e : kept) SDL_PushEvent(&e);
}

bool KillReplayWindow::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            kept.push_back(e);
            return false;
        case SDL_WINDOWEVENT:
            kept.push_back(e);
            return e.window.event != SDL_WINDOWEVENT_CLOSE;
        // The release ends the show, not the press, and is not kept for the live game.
        case SDL_MOUSEBUTTONUP:
        case SDL_FINGERUP:
            return false;
        case SDL_KEYDOWN:
            if (e.key.keysym.sym == SDLK_ESCAPE) return false;
            screenshot = screenshot || (e.key.keysym.sym == SDLK_F12 && !e.key.repeat);
            return true;
        default:
            return true;
    }
}

bool KillReplayWindow::Show(engine::World& replay, float dt) {
    bool going = true;
    // HandleEvent stands before `going` so that it runs for every queued event; the other way
    // round, events after the ending one would be polled and lost.
    SDL_Event e;
    while (SDL_PollEvent(&e)) going = HandleEvent(e) && going;
    if (!renderer) {
        renderer.emplace();
        // The schedule starts with the first frame; from the clock's epoch, `due` would lie in the
        // past and nothing would wait.
        due = std::chrono::steady_clock::now();
    }
    // Forward along its own view, and back to the very pose it had once drawn.
    engine::Camera* camera = engine::Camera::Main(replay);
    engine::Transform* eye = camera ? &camera->GetTransform() : nullptr;
    const engine::Vector3 at = eye ? eye->LocalPosition() : engine::Vector3(0);
    if (eye) eye->SetLocalPosition(at + eye->Forward() * kCloser);
    renderer->Render(replay, false);
    if (eye) eye->SetLocalPosition(at);
    if (screenshot) {
        // Cleared before the attempt, so one request gives one try even if saving fails.
        screenshot = false;
        const std::filesystem::path folder = engine::ScreenshotFiles::Folder();
        std::error_code error;
        std::filesystem::create_directories(folder, error);
        const std::filesystem::path path = engine::ScreenshotFiles::NextPath(folder);
        if (renderer->SaveScreenshot(path.string()))
            engine::Log::Info("screenshot written to " + path.string());
    }
    application.GetWindow().Swap();
    // A frame of 0.016 recorded seconds is held for 0.032. Adding to `due` rather than to the
    // present time counts drawing as part of the wait, so delays do not add up.
    due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(dt / kSpeed));
    std::this_thread::sleep_until(due);
    // Tested last, so the frame during which the ending event arrives is still shown.
    return going && !engine::QuitSignal::Raised();
}

}  // namespace app
