#pragma once

#include <vector>

#include "boss/ground.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

class LevelController;

// Chooses the arena surface that decides the direction of a knockback, from where the boss's body is.
// The list needs at least four grounds; position 1 is never chosen.
class GroundManager : public engine::Component {
  public:
    std::vector<engine::Ref<Ground>> grounds;
    // Whose boss follower point it reads; handed over when the scene is built.
    engine::Ref<LevelController> level;

    // Above y 3 the first ground, else the fourth right of x 0 and the third at or left of it.
    Ground& GetGround() const;
    // From the boss follower point to the first ground. The game itself does not ask.
    float GetDistance() const;
};
