/*
 * Supplies the point that GroundManager reads instead of the body itself.
 */
#include "boss/level_controller.hpp"

void LevelController::OnFrame() {
    const engine::Vector3 middle = bossBoxMiddle->Position();
    position = {middle.x, middle.y, 0};
    followBossTrans->SetPosition(position);
}
