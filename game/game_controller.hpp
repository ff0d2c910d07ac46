#pragma once

#include "core/singleton/singleton.hpp"
#include "engine/routine/job.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/ref.hpp"

class InputController;
class LevelController;
class WeaponManager;
class BossController;
class GroundManager;

// The arena's hub: the scene's main components, reached as GameController::Instance()-><field>, and
// the level flow: reset the boss, give it the saved level's health a frame later, fill the health
// bar a frame after that.
class GameController : public Tallfern::Core::Runtime::Singleton::Singleton<GameController> {
  public:
    engine::Ref<InputController> inputController;
    engine::Ref<LevelController> levelController;
    engine::Ref<WeaponManager> weaponManager;
    engine::Ref<BossController> bossController;
    engine::Ref<GroundManager> groundManager;

    void Init() override {}
    void OnFirstFrame() override;

    // (Re)starts the level load; a load still running is killed first.
    void LoadLevel();
    void NextLevel();
    // Stays at level 0 from level 0.
    void PreviousLevel();

  private:
    engine::Routine IeLoadLevel();
    engine::Job jobLoadLevel;
};
