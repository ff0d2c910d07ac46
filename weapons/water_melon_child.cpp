/*
 * Launches one watermelon half and retires it after it lands.
 */
#include "weapons/water_melon_child.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "vocab/game_constants.hpp"

void WaterMelonChild::AddForce() {
    // Detached first, keeping its world pose, so that destroying the holder a second later does
    // not take the half along.
    GetTransform().SetParent(nullptr, true);
    rigid->AddForce(force, engine::ForceMode::Impulse);
}

void WaterMelonChild::OnContact(const engine::Contact& contact) {
    if (!contact.OtherObject().CompareTag(Tags::Ground)) return;
    rigid->SetUseGravity(false);
    Owner().GetWorld().Destroy(Owner(), 1.5f);
}
