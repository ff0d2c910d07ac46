#pragma once

#include <memory>

#include "core/process/process_manager.hpp"
#include "core/singleton/singleton.hpp"
#include "game/player_profile.hpp"
#include "vocab/game_data.hpp"
#include "weapons/object_pooler.hpp"

// What lasts for the whole run: the saved progress, the root data asset and the spawner asset.
// Progress is saved when the application is paused or quits.
class GameManager : public Tallfern::Core::Runtime::Singleton::Singleton<GameManager> {
  public:
    std::shared_ptr<ObjectPooler> pooler;
    std::shared_ptr<GameData> gameData;

    Tallfern::Core::Runtime::Process::ProcessManager* ProcessManager() const { return processManager; }
    // Made by Init from the saved level.
    std::shared_ptr<::PlayerProfile> PlayerProfile;

    void Init() override;
    void OnApplicationPause(bool pause) override;
    void OnQuit() override;
    // The pointer is over an element of the UI, by the event system's own test.
    bool IsMouseOverUI() const;

  private:
    // Nothing assigns it; when present, pause and resume are passed on.
    Tallfern::Core::Runtime::Process::ProcessManager* processManager = nullptr;
};
