#pragma once

#include "engine/routine/routine.hpp"

class BossController;

// The boss's death: the win saved, the finishing blow's slow motion, and the game-over panel 3.5 s
// later (a level loaded meanwhile kills the job and the panel never comes). A view on the
// controller, made where it is used.
class BossDeath {
  public:
    explicit BossDeath(BossController& boss) : boss(boss) {}

    void Start() const;

  private:
    static engine::Routine ShowGameOver();

    BossController& boss;
};
