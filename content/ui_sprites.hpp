#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"

class ContentCatalog;

namespace content {

// The weapon bar's pictures, drawn in code on transparent backgrounds: the group icons
// `groupBullet`, `groupBrush`, `groupChair`, `groupClown`, `groupShuriken`; the weapon icons
// `weaponAk`, `weaponFire`, `weaponPistol`, `weaponRocket`, `weaponBee`, `weaponElectric`,
// `weaponVampireTeeth`, `weaponWaterMelon`; and the button backgrounds `barNormal`/`barClick` (group
// buttons) and `gunNormal`/`gunClick` (weapon buttons).
void AddUiSprites(ContentCatalog& catalog);

// One line of blocky letters (A-Z, lower case drawn as capitals), digits, "!" and "-"; anything else
// is a blank. Each font dot is `pixel` texture pixels, with a square outline half a dot wide; the
// sprite covers the whole texture.
std::shared_ptr<engine::Sprite> LabelSprite(std::string name, std::string_view text, engine::Color fill,
                                            engine::Color outline, int pixel = 8);

}  // namespace content
