#pragma once

#include <SDL_video.h>

#include <stdexcept>
#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Boss Arena";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
};

// There is no display to open a window on: SDL found none and fell back to drawing off screen.
struct NoDisplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game's SDL window with an OpenGL 3.3 core context, current on the calling thread. Keeps
// engine::Screen at the window's size in pixels (and its density, when the display reports one).
class Window {
  public:
    // Throws NoDisplayError without a display (unless an off-screen video driver was asked for by
    // name), std::runtime_error with SDL's reason when the window or GL 3.3 cannot be had.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window; }
    SDL_GLContext Context() const { return context; }
    void Swap();
    void ToggleFullscreen();
    bool Fullscreen() const;
    // The display's refresh rate, 60 when unknown.
    int RefreshRate() const;
    void UpdateScreen() const;

  private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

}  // namespace engine
