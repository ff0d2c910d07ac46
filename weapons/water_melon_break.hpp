#pragma once

#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class WaterMelonChild;

// The broken watermelon: holds its two halves until they are thrown apart, then goes.
class WaterMelonBreak : public engine::Component {
  public:
    engine::Ref<WaterMelonChild> melonLeft;
    engine::Ref<WaterMelonChild> melonRight;

    // Throws both halves, and removes this holder a second later.
    void AddForce();
};
