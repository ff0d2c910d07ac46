#pragma once

#include "engine/scene/component.hpp"
#include "vocab/game_enums.hpp"

// An arena surface: where it stands (its object's position) and which push it gives a thrown boss.
class Ground : public engine::Component {
  public:
    explicit Ground(DirectionType directionType = DirectionType::Up) : directionType(directionType) {}

    DirectionType directionType;
};
