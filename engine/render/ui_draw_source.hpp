#pragma once

#include "engine/render/ui_draw_list.hpp"

namespace engine {

// A world system that has 2D triangles to show over the 3D scene. The GL back end asks every such
// system, in the order they were added to the world, after drawing the scene and before the debug
// overlay; headless runs never call it.
class UiDrawSource {
  public:
    virtual ~UiDrawSource() = default;
    virtual void CollectUi(UiDrawList& out) = 0;
};

}  // namespace engine
