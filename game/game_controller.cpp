#include "game/game_controller.hpp"

#include "boss/boss_controller.hpp"
#include "core/utils/wait_utils.hpp"
#include "game/game_manager.hpp"
#include "ui/ui_main_manager.hpp"

using Tallfern::Core::Runtime::Utils::WaitUtils;

void GameController::OnFirstFrame() {
    LoadLevel();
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
    bossController->Reset();
    co_await WaitUtils::WaitForFrame;
    GameManager& manager = *GameManager::Instance();
    const std::int32_t hp = manager.gameData->GetCurrentHp(manager.PlayerProfile->GameLevel);
    bossController->SetInfo(hp);
    co_await WaitUtils::WaitForFrame;
    UIMainManager::Instance()->topPanel->SetInfo();
}
