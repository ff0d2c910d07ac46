#pragma once

#include "engine/math/math.hpp"
#include "engine/scene/component.hpp"

// Holds its object's local rotation at the authored angles every frame.
class SetRotateZero : public engine::Component {
  public:
    // Euler angles in degrees; nothing changes them after authoring.
    explicit SetRotateZero(engine::Vector3 vtRotate = engine::Vector3(0)) : vtRotate(vtRotate) {}

    void OnFrame() override;

  private:
    engine::Vector3 vtRotate;
};
