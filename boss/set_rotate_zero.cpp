/*
 * Overwrites the local rotation each frame; a turning parent still turns the object.
 */
#include "boss/set_rotate_zero.hpp"

#include "engine/scene/transform.hpp"

void SetRotateZero::OnFrame() {
    GetTransform().SetLocalEulerAngles(vtRotate);
}
