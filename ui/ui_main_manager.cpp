#include "ui/ui_main_manager.hpp"

#include "engine/scene/world.hpp"
#include "engine/ui/ui_element_registry.hpp"

// Runs before the first frame, after every component of the scene has been enabled, so the
// listeners of the start-up selection are already subscribed when the bottom panel raises it.
void UIMainManager::OnFirstFrame() {
    // std::queue keeps no capacity of its own: a fresh empty one is the start.
    QueuePopup = {};
    engine::UiElementRegistry::Of(engine::World::Current())
        .SetupBackgroundQueue(background.Get(), GetTransform());
    bottomPanel->SetInfo();
}
