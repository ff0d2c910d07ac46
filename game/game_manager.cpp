/*
 * Creates the player profile, saves it on pause and on quit, and tests the pointer against the UI.
 * Init has to run first, because both saves use PlayerProfile without a null test.
 */
#include "game/game_manager.hpp"

#include <string>

#include "engine/input/touch_input.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/event_system.hpp"

namespace {
constexpr const char* kRule = "---------------";
}

// The leading :: names the class, which the member PlayerProfile hides here.
void GameManager::Init() { PlayerProfile = std::make_shared<::PlayerProfile>(); }

void GameManager::OnApplicationPause(bool pause) {
    engine::Log::Info(std::string(kRule) + "OnApplicationPause = " + (pause ? "True" : "False"));
    if (pause) PlayerProfile->Save();
    // Runs for resume too, with false, whereas the save happens on pause alone.
    if (processManager) processManager->PauseProcesses(pause);
}

void GameManager::OnQuit() {
    engine::Log::Info(std::string(kRule) + "OnQuit");
    PlayerProfile->Save();
}

bool GameManager::IsMouseOverUI() const {
    engine::World& world = engine::World::Current();
    const engine::Vector2 pointer = world.GetOrAddSystem<engine::TouchInput>().MousePosition();
    return engine::EventSystem::Of(world).IsPointerOverUi(pointer);
}
