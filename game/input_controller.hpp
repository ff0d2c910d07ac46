#pragma once

#include <vector>

#include "engine/input/touch_listener.hpp"
#include "engine/scene/component.hpp"

// The finger drives the held weapon: it follows the finger and fires while it is down; lifting it
// stops the weapon, the boss's smoke, the rifle's or flamethrower's sound and the boss's scream.
// Listens to the touch input's gameplay fingers (not those that start over the UI) while enabled.
class InputController : public engine::Component, public engine::TouchListener {
  public:
    void OnEnabled() override;
    void OnDisabled() override;

    void OnFingerDown(const engine::Finger& finger) override;
    void OnFingerUpdate(const engine::Finger& finger) override;
    void OnFingerUp(const engine::Finger& finger) override;

    // Lets go of the fingers that are down as if they were lifted: they drive the weapon no more
    // until they are lifted and put down again. For what comes up over the arena, like the settings.
    void LetGo();
    // The finger-up steps on the held weapon: it stops, the boss's smoke goes out, the rifle's or
    // flamethrower's sound stops and so does the boss's scream. The fingers still down go on to
    // drive whatever weapon is held next.
    void StopWeapon();

  private:
    std::vector<int> held;   // the gameplay fingers down now, by index
    std::vector<int> letGo;  // those of them let go of
};
