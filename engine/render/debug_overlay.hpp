#pragma once

#include <SDL_events.h>
#include <SDL_video.h>

#include "engine/render/gl_renderer.hpp"

namespace engine {

class SceneObject;
class World;

// The developer's overlay on Dear ImGui, toggled with F1: frame time, object and draw counts, and
// the tree of the scene's objects with their components. Needs the window's GL context current.
class DebugOverlay {
  public:
    DebugOverlay(SDL_Window* window, SDL_GLContext context);
    ~DebugOverlay();
    DebugOverlay(const DebugOverlay&) = delete;
    DebugOverlay& operator=(const DebugOverlay&) = delete;

    // True when the overlay took the event, so the game should not see it: the toggle key, keys
    // while the overlay is typing, and a press (mouse button or finger) that lands on the shown
    // panel as it was last drawn. Moves and releases always go on to the game too, so a press the
    // game had is also released there.
    bool HandleSdlEvent(const SDL_Event& e);
    void Render(World& world, const GlRenderer::Stats& stats);
    bool Visible() const { return visible; }

  private:
    void ObjectNode(const SceneObject& object);
    bool OnPanel(float x, float y) const;

    SDL_Window* window;
    SDL_FRect panel;  // window points, y down
    uint64_t lastCounter = 0;
    double smoothedSeconds = 0;
    bool visible = false;
};

}  // namespace engine
