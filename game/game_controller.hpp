#pragma once

#include <optional>

#include "core/singleton/singleton.hpp"
#include "engine/routine/job.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/ref.hpp"
#include "vocab/game_events.hpp"
#include "vocab/level_record.hpp"

class InputController;
class LevelController;
class WeaponManager;
class BossController;
class GroundManager;

// The arena's hub: the scene's main components, reached as GameController::Instance()-><field>, and
// the level flow: reset the boss, give it the saved level's health a frame later, fill the health
// bar a frame after that. It keeps the level's record and, at the killing blow, works out the result
// card, keeps a new best time and starts the knockout moment.
class GameController : public Tallfern::Core::Runtime::Singleton::Singleton<GameController> {
  public:
    engine::Ref<InputController> inputController;
    engine::Ref<LevelController> levelController;
    engine::Ref<WeaponManager> weaponManager;
    engine::Ref<BossController> bossController;
    engine::Ref<GroundManager> groundManager;

    // Started again by each level load.
    LevelRecord record;
    // Worked out at the last killing blow.
    std::optional<LevelResult> lastResult;

    void Init() override {}
    void OnFirstFrame() override;
    void OnEnabled() override;
    void OnDisabled() override;

    // (Re)starts the level load; a load still running is killed first.
    void LoadLevel();
    void NextLevel();
    // Stays at level 0 from level 0.
    void PreviousLevel();

  private:
    void OnShot(const WeaponShotEvent& e);
    void OnHit(const BossHitEvent& e);
    void OnKnockedOut(const BossKnockedOutEvent& e);
    engine::Routine IeLoadLevel();
    engine::Job jobLoadLevel;
};
