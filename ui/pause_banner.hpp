#pragma once

#include <vector>

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/graphic.hpp"

// "PAUSED" over a dimmed arena while the application is paused: its graphics are on only then.
// They only show, touches pass through them, so the bar and the settings button still answer.
class PauseBanner : public engine::Component {
  public:
    std::vector<engine::Ref<engine::Graphic>> graphics;

    void OnApplicationPause(bool paused) override;
};
