#include "game/game_controller.hpp"

#include "boss/boss_controller.hpp"
#include "core/event_manager/event_manager.hpp"
#include "core/utils/wait_utils.hpp"
#include "engine/time/time.hpp"
#include "game/game_manager.hpp"
#include "ui/ui_main_manager.hpp"

using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;
using Tallfern::Core::Runtime::Utils::WaitUtils;

void GameController::OnFirstFrame() {
    LoadLevel();
}

void GameController::OnEnabled() {
    EventManager& bus = EventManager::Instance();
    bus.AddListener(EventDelegate<WeaponShotEvent>::Bind<&GameController::OnShot>(this));
    bus.AddListener(EventDelegate<BossHitEvent>::Bind<&GameController::OnHit>(this));
    bus.AddListener(EventDelegate<BossKnockedOutEvent>::Bind<&GameController::OnKnockedOut>(this));
}

void GameController::OnDisabled() {
    EventManager& bus = EventManager::Instance();
    bus.RemoveListener(EventDelegate<WeaponShotEvent>::Bind<&GameController::OnShot>(this));
    bus.RemoveListener(EventDelegate<BossHitEvent>::Bind<&GameController::OnHit>(this));
    bus.RemoveListener(EventDelegate<BossKnockedOutEvent>::Bind<&GameController::OnKnockedOut>(this));
}

void GameController::OnShot(const WeaponShotEvent& e) {
    record.Shot(e.WeaponType);
}

void GameController::OnHit(const BossHitEvent& e) {
    record.Hit(e.WeaponType, engine::Time::GameTime());
}

// Raised inside the boss's death, before the level won is saved: the best time set here goes to the
// file with that save. Nothing here may stop the death, so a missing part is passed over.
void GameController::OnKnockedOut(const BossKnockedOutEvent&) {
    record.Kill(engine::Time::GameTime());
    const GameManager* manager = GameManager::Instance();
    if (manager && manager->gameData && manager->PlayerProfile && manager->gameData->levelData) {
        const std::int32_t level = manager->PlayerProfile->GameLevel;
        LevelResult result;
        result.seconds = record.Seconds().value_or(0);
        result.parSeconds = manager->gameData->GetCurrentPar(level);
        result.stars = StarsFor(result.seconds, result.parSeconds);
        result.previousBestMs = PlayerProfile::BestMs(level);
        result.newBest = PlayerProfile::OfferBestMs(level, result.Ms());
        result.byWeapon = record.ByWeapon();
        lastResult = result;
    }
    if (UIMainManager* ui = UIMainManager::Instance()) {
        if (lastResult && ui->gameOverPanel) ui->gameOverPanel->SetResult(*lastResult);
        if (ui->knockout) ui->knockout->Play();
    }
}

void GameController::LoadLevel() {
    engine::KillJob(jobLoadLevel);
    jobLoadLevel = engine::JobManager::Make(IeLoadLevel(), AsJobOwner());
    jobLoadLevel.Start();
}

void GameController::NextLevel() {
    GameManager::Instance()->PlayerProfile->AddLevel(1);
    LoadLevel();
}

// At the first level it stays there.
void GameController::PreviousLevel() {
    GameManager::Instance()->PlayerProfile->AddLevel(-1);
    LoadLevel();
}

// Over two frames: every singleton has registered by the time a step after a wait reaches it.
engine::Routine GameController::IeLoadLevel() {
    record.Start();
    lastResult.reset();
    if (UIMainManager* ui = UIMainManager::Instance(); ui && ui->knockout) ui->knockout->Clear();
    bossController->Reset();
    co_await WaitUtils::WaitForFrame;
    GameManager& manager = *GameManager::Instance();
    const std::int32_t hp = manager.gameData->GetCurrentHp(manager.PlayerProfile->GameLevel);
    bossController->SetInfo(hp);
    co_await WaitUtils::WaitForFrame;
    UIMainManager::Instance()->topPanel->SetInfo();
}
