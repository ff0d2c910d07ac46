#pragma once

#include "engine/routine/routine.hpp"

class BossController;

// The boss's life between hits: the taunt shown once the hits pause long enough, the scream of a
// flamethrower press, and the turn back to the start pose a second after a reset when the body has
// been left facing sideways. A view on the controller, made where it is used.
class BossIdleLife {
  public:
    explicit BossIdleLife(BossController& boss) : boss(boss) {}

    // The pause in the hits starts again.
    void RestartTimer() const;
    // The pause goes on by `seconds`; the taunt comes when it is long enough.
    void Wait(float seconds) const;
    void SetDialog() const;
    void SetDialog2() const;

    // The scream, and the time it takes.
    static engine::Routine Scream();
    static engine::Routine TurnBack(BossController& boss);

  private:
    void CheckShowDialog2() const;

    BossController& boss;
};
