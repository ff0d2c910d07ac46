#pragma once

#include "engine/scene/component.hpp"

// On effect templates: removes the effect `time` seconds after its start when `isDestroy`.
class Effect : public engine::Component {
  public:
    bool isDestroy = true;
    float time = 1.0f;

    void OnFirstFrame() override;
};
