/*
 * Switches each linked graphic with the pause state, skipping empty references.
 */
#include "ui/pause_banner.hpp"

void PauseBanner::OnApplicationPause(bool paused) {
    for (const engine::Ref<engine::Graphic>& graphic : graphics)
        if (graphic) graphic->SetEnabled(paused);
}
