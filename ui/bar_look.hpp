#pragma once

#include <memory>

#include "engine/render/texture.hpp"
#include "engine/ui/image.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_enums.hpp"

// The look the bar's group and weapon buttons share: a weapon's icon among the game's sprites, and
// a background that shows its pressed sprite while the button's own choice is the chosen one.
namespace bar_look {

const std::shared_ptr<engine::Sprite>& WeaponIcon(const GameConfig& sprites, WeaponType type);
void ShowChosen(engine::Image& background, bool chosen, const std::shared_ptr<engine::Sprite>& normal,
                const std::shared_ptr<engine::Sprite>& pressed);

}  // namespace bar_look
