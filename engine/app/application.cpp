/*
 * Runs the windowed game loop on top of a World. Run repeats PollEvents, MeasureDelta and Frame
 * until a limit is reached or PollEvents reports an end. HandleEvent turns SDL window events into
 * the closeRequested, focused and minimized flags; UpdatePause folds the last two into one pause
 * verdict, and PollEvents reads the close and minimised flags to end or hold the loop. The final
 * screenshot is drawn before World::Quit().
 */
#include "engine/app/application.hpp"

#include <SDL.h>

#include <algorithm>
#include <thread>

#include "engine/app/quit_signal.hpp"
#include "engine/app/screenshot_files.hpp"
#include "engine/input/sdl_event_sink.hpp"
#include "engine/log/log.hpp"
#include "engine/render/debug_overlay.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/scene/world.hpp"

namespace engine {
namespace {

constexpr float kMaxFrameSeconds = 0.1f;

}  // namespace

Application::Application(World& world, const WindowSettings& settings)
    : world(world), window(std::make_unique<Window>(settings)) {
    renderer = &world.AddSystem<GlRenderer>();
    // The overlay borrows the window's handle and GL context, so the window has to exist first and
    // be destroyed last.
    overlay = std::make_unique<DebugOverlay>(window->Handle(), window->Context());
    renderer->SetOverlay(overlay.get());
    // With vsync off, Frame returns straight after the swap and nothing holds the loop back.
    pacing = settings.vsync;
    QuitSignal::Install();
    lastFrame = lastPresent = std::chrono::steady_clock::now();
}

// The world owns the renderer, which outlives this object, so it must drop its overlay pointer
// before the overlay goes. GPU objects are released here in the body, while the window member
// still holds the GL context.
Application::~Application() {
    renderer->SetOverlay(nullptr);
    overlay.reset();
    renderer->ReleaseGpu();
}

void Application::UpdatePause() {
    // Minimising pauses whatever the policy says; the policy is asked only while focus is lost.
    const bool wanted = (!focused && pauseOnFocusLoss()) || minimized;
    // Only a change of the window's own verdict acts, so the window events that change nothing (the
    // pointer entering, an expose) leave a pause made elsewhere, by a script say, alone.
    if (wanted == windowPaused) return;
    windowPaused = wanted;
    if (wanted) {
        // If a script had already paused the world when focus went, this is false, and regaining
        // focus leaves the script's pause in place.
        resumeWithWindow = !world.ApplicationPaused();
        if (resumeWithWindow) world.SetApplicationPaused(true);
    } else if (resumeWithWindow && world.ApplicationPaused()) {
        world.SetApplicationPaused(false);
    }
}

void Application::HandleEvent(const SDL_Event& e) {
    // An event taken by the overlay or the filter goes no further, SDL_QUIT and focus changes
    // included.
    if (overlay->HandleSdlEvent(e)) return;
    if (eventFilter && eventFilter(e)) return;
    switch (e.type) {
        case SDL_QUIT:
            closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE:
                    closeRequested = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    focused = false;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    focused = true;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    minimized = true;
                    break;
                // A minimised window can come back straight to maximised, so either event ends the
                // suspension.
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_MAXIMIZED:
                    minimized = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    window->UpdateScreen();
                    break;
                default:
                    break;
            }
            UpdatePause();
            break;
        case SDL_KEYDOWN:
            // Holding the key toggles once. The first press is kept from the sinks, but its
            // repeats and its release still reach them.
            if (!e.key.repeat && (e.key.keysym.sym == SDLK_F11 ||
                                  (e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)))) {
                window->ToggleFullscreen();
                return;
            }
            if (!e.key.repeat && e.key.keysym.sym == SDLK_F12) {
                SaveNumberedScreenshot(ScreenshotFiles::Folder());
                return;
            }
            break;
        default:
            break;
    }
    world.ForEachSystemOf<SdlEventSink>([&e](SdlEventSink& sink) { sink.HandleSdlEvent(e); });
}

// While minimised, the 100 ms wait bounds how long a raised signal can go unnoticed when no events
// arrive.
bool Application::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
    // A minimised game is suspended, as on a phone; it still answers the window and signals.
    while (minimized && !closeRequested && !QuitSignal::Raised())
        if (SDL_WaitEventTimeout(&e, 100)) HandleEvent(e);
    return !closeRequested && !QuitSignal::Raised() && !world.QuitRequested();
}

float Application::MeasureDelta() {
    const auto now = std::chrono::steady_clock::now();
    const float measured = std::chrono::duration<float>(now - lastFrame).count();
    lastFrame = now;
    // There is no earlier frame to measure from, so the first step is one display refresh, 1/60 s
    // at 60 Hz.
    if (firstFrame) {
        firstFrame = false;
        return 1.0f / static_cast<float>(window->RefreshRate());
    }
    // Time spent minimised or saving a screenshot counts towards the next measurement: after 5 s
    // away the game advances by 0.1 s.
    return std::clamp(measured, 0.0f, kMaxFrameSeconds);
}

void Application::Frame(float dt) {
    world.Frame(dt);
    window->Swap();
    if (!pacing) return;
    // Swaps that do not wait for the display (no vsync, or a virtual one) would spin; wait here.
    const auto interval = std::chrono::duration<double>(1.0 / window->RefreshRate());
    // At 60 Hz a frame is due 16.7 ms after the last. If that was at 100 ms and the swap returns
    // at 105, the loop sleeps until 116.7.
    const auto due = lastPresent + std::chrono::duration_cast<std::chrono::steady_clock::duration>(interval);
    const auto now = std::chrono::steady_clock::now();
    if (now < due) std::this_thread::sleep_until(due);
    // After a sleep the due time is recorded, not the wake-up time, so oversleeping does not add
    // up. A late frame, say at 130 ms against 116.7, restarts the schedule from 130 instead of
    // rushing the next ones to catch up.
    lastPresent = std::max(due, now);
}

std::filesystem::path Application::SaveNumberedScreenshot(const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code overload keeps a filesystem failure from throwing; the result rests on
    // whether the picture gets written.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path path = ScreenshotFiles::NextPath(folder);
    return WriteScreenshot(path.string()) ? path : std::filesystem::path();
}

bool Application::WriteScreenshot(const std::string& path) {
    // Only draws: no world frame runs, so taking a picture does not advance the game.
    renderer->Render(world, false);
    if (!renderer->SaveScreenshot(path)) return false;
    Log::Info("screenshot written to " + path);
    return true;
}

int Application::Run(const RunLimits& limits) {
    long frames = 0;
    while (PollEvents()) {
        const float measured = MeasureDelta();
        Frame(limits.fixedDt.value_or(measured));
        ++frames;
        // Limits are checked after the frame, so a limit of 0 still runs one.
        if (limits.frames && frames >= *limits.frames) break;
        // Summed steps can land just short of the limit, as ten additions of 0.1 give
        // 0.9999999999999999 in doubles; the margin avoids an extra frame.
        if (limits.seconds && world.Clock().realTime + 1e-9 >= *limits.seconds) break;
    }
    // A run that asked for no screenshot succeeds; only a failed write gives exit code 1.
    const int code = limits.screenshotPath.empty() || WriteScreenshot(limits.screenshotPath) ? 0 : 1;
    world.Quit();
    return code;
}

}  // namespace engine
