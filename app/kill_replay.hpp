#pragma once

#include <functional>
#include <optional>

#include "app/command_line.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"

class BossController;
class GameOverPanel;

namespace app {

class Recorder;

// The game-over panel's "ReplayButton": the killing blow shown again. Nothing of it is kept while the
// game is played but the session's input (the Recorder's); a replay plays the session again from its
// start in a world of its own, with the same seed, preferences and recorded frames, so it is the same
// kill, while the live world waits where it stood: it runs no frame, writes no trace line, saves
// nothing and is silent until the replay is over. Add it to the live world once the game is built.
class KillReplay final : public engine::WorldSystem {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Trace;
    // The recorded seconds shown: these before the killing blow, and these after it (the flight).
    static constexpr double kBefore = 4.0;
    static constexpr double kAfter = 1.5;

    // Sees each frame shown, inside the replay world's drawing, with its recorded time step; false
    // ends the replay there.
    using View = std::function<bool(engine::World& replay, float dt)>;

    KillReplay(engine::World& live, const Options& options, const Recorder& recorder);

    // The button was pressed while the panel was up, after a kill; Play answers it.
    bool Asked() const { return asked; }
    // Plays the replay through `view` (none: the frames are only stepped, as a headless run steps
    // them), between two frames of the live world.
    void Play(const View& view);

    void EndFrame(engine::World& world) override;

  private:
    engine::World& live;
    Options options;
    const Recorder& recorder;
    engine::Ref<BossController> boss;
    engine::Ref<GameOverPanel> panel;
    int lastHp = 0;
    std::optional<double> killTime;  // the run's clock at the end of the killing blow's frame
    bool asked = false;
};

}  // namespace app
