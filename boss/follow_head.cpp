/*
 * Copies the head's position with an offset each frame: a head at (1, 2, 5) puts the object at (1,
 * 5.5, 0.23).
 */
#include "boss/follow_head.hpp"

void FollowHead::OnFrame() {
    const engine::Vector3 at = head->Position();
    position = {at.x, at.y + 3.5f, 0.23f};
    GetTransform().SetPosition(position);
}
