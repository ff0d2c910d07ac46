/*
 * Picks a ground by comparing the follower point, which LevelController updates, with fixed
 * limits.
 */
#include "boss/ground_manager.hpp"

#include "boss/level_controller.hpp"
#include "engine/scene/transform.hpp"
#include "game/game_controller.hpp"

namespace {
engine::Vector3 FollowerPosition() {
    return GameController::Instance()->levelController->followBossTrans->Position();
}
}  // namespace

Ground& GroundManager::GetGround() const {
    const engine::Vector3 p = FollowerPosition();
    // Height is tested first, so (4, 5) gives ground 0 despite its x. A point at exactly (0, 3)
    // passes both tests and gives ground 2.
    if (p.y > 3.0f) return *grounds.at(0);
    if (p.x > 0.0f) return *grounds.at(3);
    return *grounds.at(2);
}

float GroundManager::GetDistance() const {
    return glm::distance(FollowerPosition(), grounds.at(0)->GetTransform().Position());
}
