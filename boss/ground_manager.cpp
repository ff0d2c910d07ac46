/*
 * Picks a knockback's ground by testing height before side, so a boss at y 4, x 2 gets the first
 * ground, not the fourth.
 */
#include "boss/ground_manager.hpp"

#include "boss/level_controller.hpp"
#include "engine/scene/transform.hpp"

Ground& GroundManager::GetGround() const {
    const engine::Vector3 p = level->followBossTrans->Position();
    if (p.y > 3.0f) return *grounds.at(0);
    if (p.x > 0.0f) return *grounds.at(3);
    return *grounds.at(2);
}

float GroundManager::GetDistance() const {
    return glm::distance(level->followBossTrans->Position(), grounds.at(0)->GetTransform().Position());
}
