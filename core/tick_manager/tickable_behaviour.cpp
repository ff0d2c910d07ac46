/*
 * Enabling registers the component with the tick manager and disabling removes it; isAdded is set
 * last, so an enable that threw leaves nothing to undo.
 */
#include "core/tick_manager/tickable_behaviour.hpp"

#include <stdexcept>
#include <typeinfo>

#include "core/tick_manager/tick_manager.hpp"

namespace Tallfern::Core::Runtime::TickManager {

void TickableBehaviour::OnTickableEnabled() {
    TickManager* manager = TickManager::Instance();
    if (!manager) throw std::logic_error("no TickManager is registered to add the tickable to");
    manager->AddTickable(*this);
    isAdded = true;
}

void TickableBehaviour::OnTickableDisabled() {
    if (!isAdded) return;
    // A manager destroyed before its members took their lists with it.
    if (TickManager* manager = TickManager::Instance()) manager->RemoveTickable(*this);
    isAdded = false;
}

int32_t TickableBehaviour::GetId() const {
    // Names the base type, not *this, so subclasses that keep it get the same key.
    return static_cast<int32_t>(typeid(TickableBehaviour).hash_code());
}

}  // namespace Tallfern::Core::Runtime::TickManager
