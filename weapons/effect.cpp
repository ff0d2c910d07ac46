/*
 * Starts an effect's removal countdown once, on its first frame.
 */
#include "weapons/effect.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

void Effect::OnFirstFrame() {
    if (isDestroy) Owner().GetWorld().Destroy(Owner(), time);
}
