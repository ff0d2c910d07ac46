#include "engine/input/haptics.hpp"

#include <SDL.h>

#include <algorithm>

namespace engine {
namespace {

// Opened on the first request of a windowed run, closed when the program ends.
class RumbleDevice {
  public:
    ~RumbleDevice() {
        if (haptic) SDL_HapticClose(haptic);
        if (subsystemStarted) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
    }

    SDL_Haptic* Get() {
        if (tried) return haptic;
        // Without a window this is a headless run: leave the devices alone.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return nullptr;
        tried = true;
        if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return nullptr;
        subsystemStarted = true;
        for (int i = 0; i < SDL_NumHaptics() && !haptic; ++i) {
            SDL_Haptic* candidate = SDL_HapticOpen(i);
            if (!candidate) continue;
            if (SDL_HapticRumbleSupported(candidate) == SDL_TRUE && SDL_HapticRumbleInit(candidate) == 0) {
                haptic = candidate;
            } else {
                SDL_HapticClose(candidate);
            }
        }
        return haptic;
    }

  private:
    SDL_Haptic* haptic = nullptr;
    bool tried = false;
    bool subsystemStarted = false;
};

}  // namespace

bool Haptics::Rumble(float strength, int milliseconds) {
    static RumbleDevice device;
    SDL_Haptic* haptic = device.Get();
    if (!haptic) return false;
    return SDL_HapticRumblePlay(haptic, std::clamp(strength, 0.0f, 1.0f),
                                static_cast<Uint32>(std::max(milliseconds, 0))) == 0;
}

}  // namespace engine
