#pragma once

#include "engine/routine/routine.hpp"
#include "engine/scene/ref.hpp"
#include "engine/ui/animated_element.hpp"
#include "ui/base_ui.hpp"

// The killing blow's moment, until the game-over panel comes: a white flash over the screen that
// fades at once, a big "K.O." stamp slammed over the arena above the boss (who stays in plain sight
// below it), and the music ducked under it. Neither catches a touch.
class KnockoutStamp : public BaseUI {
  public:
    engine::Ref<engine::AnimatedElement> flash;

    // Stays for as long as the boss's death waits before the panel (game time), so both end together.
    void Play();
    // Gone at once, the music back: a level loads.
    void Clear();

  private:
    engine::Routine IePlay();
    bool playing = false;
};
