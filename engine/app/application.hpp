#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/window.hpp"

union SDL_Event;

namespace engine {

class DebugOverlay;
class GlRenderer;
class World;

// When a windowed run ends by itself, and what it leaves behind.
struct RunLimits {
    std::optional<long> frames;
    std::optional<double> seconds;  // of the run's clock (FrameClock::realTime), which a pause does not stop
    std::optional<float> fixedDt;   // every frame advances by this instead of the measured time
    std::string screenshotPath;     // written after the last frame, when set
};

// The windowed frame loop. Each frame: SDL events are read (F11 / Alt+Enter toggle fullscreen,
// F1 the debug overlay, F12 saves a numbered screenshot; the rest go to every SdlEventSink system),
// being minimised pauses the application, and so does losing focus when the focus policy says so;
// regaining them resumes; then the world runs its frame, which
// draws through the GL renderer; then the frame is presented, paced to the display when the
// driver does not wait for it. The measured frame time is clamped to 0.1 s. Window close, SIGINT
// and SIGTERM end the loop through World::Quit(). While minimised no frames run.
//
// Adds a GlRenderer to `world`, which must outlive this object.
class Application {
  public:
    Application(World& world, const WindowSettings& settings);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Reads the pending events; false once the game is to end.
    bool PollEvents();
    // Runs one frame of `dt` seconds and presents it.
    void Frame(float dt);
    // Frames until a limit, the window's close, a signal or a quit request; then the screenshot,
    // then World::Quit(). Returns the process exit code.
    int Run(const RunLimits& limits);

    // Asked at each change of focus: whether losing it pauses the application. Yes unless set.
    void SetPauseOnFocusLoss(std::function<bool()> policy) { pauseOnFocusLoss = std::move(policy); }
    // Sees each event first (after the debug overlay); true keeps it from the window's own handling
    // and from the game. A replay keeps the player's input and focus out of the game it shows.
    void SetEventFilter(std::function<bool(const SDL_Event&)> filter) { eventFilter = std::move(filter); }
    // Called by Run after each frame is presented (and by other frame loops through BetweenFrames),
    // outside the world's frame, where another world may be run and shown. True says it took time of
    // its own: Run's next frame's step is then a display refresh rather than all that time.
    void SetBetweenFrames(std::function<bool()> call) { betweenFrames = std::move(call); }
    bool BetweenFrames() { return betweenFrames && betweenFrames(); }
    // Draws the world without the overlay and saves it as the next free numbered picture in
    // `folder`, logging its name; the path, or empty when it could not be written.
    std::filesystem::path SaveNumberedScreenshot(const std::filesystem::path& folder);
    // The world drawn afresh, without the overlay, saved and named in the log.
    bool WriteScreenshot(const std::string& path);

    Window& GetWindow() { return *window; }
    GlRenderer& Renderer() { return *renderer; }
    DebugOverlay& Overlay() { return *overlay; }

  private:
    void HandleEvent(const SDL_Event& e);
    void UpdatePause();
    float MeasureDelta();

    World& world;
    std::unique_ptr<Window> window;
    GlRenderer* renderer = nullptr;
    std::unique_ptr<DebugOverlay> overlay;
    std::function<bool()> pauseOnFocusLoss = [] { return true; };
    std::function<bool(const SDL_Event&)> eventFilter;
    std::function<bool()> betweenFrames;
    std::chrono::steady_clock::time_point lastFrame;
    std::chrono::steady_clock::time_point lastPresent;
    bool closeRequested = false;
    bool focused = true;
    bool minimized = false;
    bool windowPaused = false;      // whether focus and minimising call for a pause
    bool resumeWithWindow = false;  // the window's pause was its own, not one it found made
    bool firstFrame = true;
    bool pacing = true;
};

}  // namespace engine
