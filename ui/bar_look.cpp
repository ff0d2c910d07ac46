/*
 * Looks up weapon icons and swaps button backgrounds; neither helper keeps state.
 */
#include "ui/bar_look.hpp"

namespace bar_look {

const std::shared_ptr<engine::Sprite>& WeaponIcon(const GameConfig& sprites, WeaponType type) {
    // Type 1 reads entry 0; a type past the entries throws.
    return sprites.weapons.at(static_cast<size_t>(type) - 1);
}

void ShowChosen(engine::Image& background, bool chosen, const std::shared_ptr<engine::Sprite>& normal,
                const std::shared_ptr<engine::Sprite>& pressed) {
    background.SetSprite(chosen ? pressed : normal);
}

}  // namespace bar_look
