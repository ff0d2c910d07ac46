#pragma once

#include <filesystem>
#include <string>

#include "app/command_line.hpp"
#include "app/script.hpp"
#include "engine/scene/world.hpp"

namespace app {

class Recorder;

// The data the game reads: --data's folder, else the one it was installed with.
std::filesystem::path GameData(const Options& options);

// A world made ready for the game before it is built: the run's seed and screen, the script (when
// there is one, or a recording) playing first in every frame, the fingers, the recorder hearing
// them, and the sound, a device's when not headless.
void PrepareWorld(engine::World& world, const Options& options, Script script, ScriptTargets targets,
                  Recorder* recorder);
// The content, the data and the scene, built into the world; the data's error when it does not load.
std::string BuildGame(engine::World& world, const Options& options);

// A private folder for the preferences a replay plays on, so the player's own are left alone.
class ReplayPrefs {
  public:
    explicit ReplayPrefs(const Recording& recording);
    ~ReplayPrefs();
    ReplayPrefs(const ReplayPrefs&) = delete;
    ReplayPrefs& operator=(const ReplayPrefs&) = delete;
    std::string Path() const { return (dir / "prefs.json").string(); }

  private:
    std::filesystem::path dir;
};

}  // namespace app
