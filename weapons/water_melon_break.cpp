/*
 * Throws the two halves, which detach themselves, so removing the holder later does not take them
 * along.
 */
#include "weapons/water_melon_break.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "weapons/water_melon_child.hpp"

void WaterMelonBreak::AddForce() {
    melonLeft->AddForce();
    melonRight->AddForce();
    Owner().GetWorld().Destroy(Owner(), 1.0f);
}
