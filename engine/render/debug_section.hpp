#pragma once

#include <functional>
#include <string>

#include "engine/scene/component.hpp"

namespace engine {

// A section the game adds to the developer's overlay (F1): `draw` makes Dear ImGui calls under
// the section's collapsible `title` while the overlay shows. An exception from it is logged and the
// overlay goes on.
class DebugSection final : public Component {
  public:
    std::string title;
    std::function<void()> draw;
};

}  // namespace engine
