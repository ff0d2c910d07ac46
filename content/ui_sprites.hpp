#pragma once

#include <memory>
#include <string>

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

// The rest of the interface's pictures, drawn when it is built.
// A light cog on a dark round face: the settings button.
std::shared_ptr<engine::Sprite> GearSprite();
// A white cross on a round red face: a close button.
std::shared_ptr<engine::Sprite> CloseSprite();
// A switch's white knob.
std::shared_ptr<engine::Sprite> KnobSprite();
// The game's icon for the desktop, `pixels` square.
std::shared_ptr<engine::Sprite> GameIconSprite(int pixels);
// A light disc in a grey rim, the weapon buttons' colours: the ground of the small picture of its
// first weapon that a group button shows.
std::shared_ptr<engine::Sprite> BadgeSprite();
// A white five-pointed star, tinted by its image's colour.
std::shared_ptr<engine::Sprite> StarSprite();
// A thick white arrow pointing down, with a dark outline.
std::shared_ptr<engine::Sprite> ArrowSprite();
// A fingertip's press: a white dot in two rings.
std::shared_ptr<engine::Sprite> PressSprite();
// A rounded rectangle for a rectangle of `size` canvas units, corners of `radius` units: `face`
// inside a `rim` that shows a thicker lip along the bottom.
std::shared_ptr<engine::Sprite> PanelSprite(std::string name, engine::Vector2 size, float radius,
                                            engine::Color rim, engine::Color face);
// A banner ribbon for a rectangle of `size` canvas units: a band of `face` over two notched tails
// of `fold`.
std::shared_ptr<engine::Sprite> RibbonSprite(engine::Vector2 size, engine::Color face, engine::Color fold);

}  // namespace content
