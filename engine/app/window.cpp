/*
 * Opens an SDL window with an OpenGL 3.3 core context and publishes its size and density to
 * Screen. The constructor takes the video subsystem, the window and the context in that order, and
 * the destructor gives them back in reverse. UpdateScreen runs at construction and after a
 * fullscreen toggle; for other size changes the owner of the event loop has to call it.
 */
#include "engine/app/window.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <stdexcept>

#include "engine/screen/screen.hpp"

namespace engine {
namespace {

// Reads SDL's last error at the time of the call, so build it before any cleanup call that could
// replace the message.
std::runtime_error SdlFailure(const std::string& what) {
    return std::runtime_error(what + ": " + SDL_GetError());
}

#if defined(__SANITIZE_ADDRESS__)
// The GL driver is unloaded at exit while its allocations are still held, which the leak checker
// reports as leaks from an unknown module; pinning every loaded driver keeps those reachable.
void KeepGlDriversLoaded() {
    // RTLD_NOLOAD opens only libraries already in the process, and RTLD_NODELETE then keeps them
    // mapped until it ends.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (name && (std::strstr(name, "_dri.so") || std::strstr(name, "libEGL_mesa") ||
                         std::strstr(name, "libGLX_mesa") || std::strstr(name, "libgallium")))
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            // Zero continues the walk; any other value would stop it at the first library.
            return 0;
        },
        nullptr);
}
#else
void KeepGlDriversLoaded() {}
#endif

}  // namespace

Window::Window(const WindowSettings& settings) : screenAspect(settings.screenAspect) {
    // The frame loop turns SIGINT and SIGTERM into a quit itself.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // The destructor does not run when a constructor throws, so each failure below undoes the
    // earlier steps by hand.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw SdlFailure("cannot start SDL video");
    // Without a display SDL quietly picks a driver that shows nothing; that is only wanted by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    // SDL_GetHint also sees the SDL_VIDEODRIVER environment variable, so a headless run can ask
    // for such a driver there.
    if (invisible && !SDL_GetHint(SDL_HINT_VIDEODRIVER)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw NoDisplayError("no display to open a window on");
    }
    // These must be set before SDL_CreateWindow, since double buffering and depth size affect the
    // pixel format the window is created with.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
    if (settings.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              settings.width, settings.height, flags);
    if (!window) {
        const std::runtime_error e = SdlFailure("cannot open a window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw e;
    }
    context = SDL_GL_CreateContext(window);
    if (!context) {
        const std::runtime_error e = SdlFailure("cannot create an OpenGL 3.3 core context");
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw e;
    }
    SDL_GL_MakeCurrent(window, context);
    // Has to follow context creation, which is what loads the driver.
    KeepGlDriversLoaded();
    // Only a request, whose result is not checked; Application::Frame does its own waiting when
    // swaps return early.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
    UpdateScreen();
}

Window::~Window() {
    Screen::LeaveWindow();
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::Swap() {
    SDL_GL_SwapWindow(window);
}

void Window::ToggleFullscreen() {
    SDL_SetWindowFullscreen(window, Fullscreen() ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Updates Screen at once instead of waiting for the size event to be read.
    UpdateScreen();
}

bool Window::Fullscreen() const {
    return (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

int Window::RefreshRate() const {
    SDL_DisplayMode mode;
    // SDL reports 0 for an unknown rate. The fallback keeps the result positive, which callers
    // rely on when dividing by it.
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 && mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

void Window::UpdateScreen() const {
    int w = 0, h = 0;
    // Size in pixels, which on a high-density display can exceed the window's size in screen
    // units.
    SDL_GL_GetDrawableSize(window, &w, &h);
    // An empty drawable area is skipped, so Screen keeps its last usable frame; a failed density
    // query likewise leaves the old dpi.
    if (w > 0 && h > 0) Screen::ShowIn(ScreenFrame::Fit(w, h, screenAspect));
    float dpi = 0;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window), &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Screen::dpi = dpi;
}

}  // namespace engine
