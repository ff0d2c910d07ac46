#pragma once

#include <SDL_video.h>

#include <string>

namespace engine {

struct WindowSettings {
    std::string title = "Boss Arena";
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool vsync = true;
};

// The game's SDL window with an OpenGL 3.3 core context, current on the calling thread. Keeps
// engine::Screen at the window's size in pixels (and its density, when the display reports one).
class Window {
  public:
    // Throws std::runtime_error with SDL's reason when there is no display or no GL 3.3.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window; }
    SDL_GLContext Context() const { return context; }
    void Swap();
    void ToggleFullscreen();
    bool Fullscreen() const;
    // Whether the driver took the swap interval; when not, the frame loop paces itself.
    bool SwapIntervalSet() const { return swapIntervalSet; }
    // The display's refresh rate, 60 when unknown.
    int RefreshRate() const;
    void UpdateScreen() const;

  private:
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool swapIntervalSet = false;
};

}  // namespace engine
