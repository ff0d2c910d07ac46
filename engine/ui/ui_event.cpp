#include "engine/ui/ui_event.hpp"

#include "engine/scene/world.hpp"

namespace engine {

void UiEvent::Invoke(Component& owner, const char* step) const {
    World& world = World::Current();
    const size_t count = listeners.size();
    for (size_t i = 0; i < count && i < listeners.size(); ++i) {
        const Listener listener = listeners[i];  // a handler may clear the list under our feet
        world.Guard(owner, step, listener);
    }
}

}  // namespace engine
