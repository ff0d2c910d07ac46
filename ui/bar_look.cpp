#include "ui/bar_look.hpp"

#include "game/game_manager.hpp"

namespace bar_look {

const GameConfig& Sprites() {
    return *GameManager::Instance()->gameData->gameConfig;
}

const std::shared_ptr<engine::Sprite>& WeaponIcon(WeaponType type) {
    return Sprites().weapons.at(static_cast<size_t>(type) - 1);
}

void ShowChosen(engine::Image& background, bool chosen, const std::shared_ptr<engine::Sprite>& normal,
                const std::shared_ptr<engine::Sprite>& pressed) {
    background.SetSprite(chosen ? pressed : normal);
}

}  // namespace bar_look
