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
    // The screen's shape, width over height: a window of another shape shows it as large as fits in
    // its middle, the room seen on around it. 0: the screen is the whole window.
    float screenAspect = 0;
};

// There is no display to open a window on: SDL found none and fell back to drawing off screen.
struct NoDisplayError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The game's SDL window with an OpenGL 3.3 core context, current on the calling thread. Keeps
// engine::Screen in its place in the window (see WindowSettings::screenAspect), and its density
// when the display reports one.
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
    float screenAspect = 0;
};

}  // namespace engine
