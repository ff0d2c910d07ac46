#include "core/event_manager/event_manager.hpp"

#include <memory>

namespace Tallfern::Core::Runtime::EventManager {

EventManager::InvocationList::InvocationList(std::span<const EventDelegate<>> first,
                                             std::span<const EventDelegate<>> second) {
    const std::size_t size = first.size() + second.size();
    void* memory = ::operator new(sizeof(Block) + size * sizeof(EventDelegate<>));
    block = new (memory) Block{1, static_cast<std::uint32_t>(size)};
    auto* items = reinterpret_cast<EventDelegate<>*>(block + 1);
    std::uninitialized_copy(second.begin(), second.end(),
                            std::uninitialized_copy(first.begin(), first.end(), items));
}

int EventManager::SlotOf(const std::type_info& type) const {
    for (std::size_t i = 0; i < delegates.size(); ++i)
        if (delegates[i].type == &type) return static_cast<int>(i);
    for (std::size_t i = 0; i < delegates.size(); ++i)
        if (*delegates[i].type == type) return static_cast<int>(i);
    return -1;
}

void EventManager::Add(const std::type_info& type, EventDelegate<> del) {
    // The erased listener is its own wrapper: its thunk takes the event back to the listener's class.
    const EventDelegate<> wrapper = del;
    if (!delegateLookup.try_emplace(del, wrapper).second) return;
    const std::span<const EventDelegate<>> added(&wrapper, 1);
    if (const int slot = SlotOf(type); slot >= 0) {
        Entry& entry = delegates[static_cast<std::size_t>(slot)];
        entry.list = InvocationList(entry.list.Items(), added);
    } else {
        delegates.push_back({&type, InvocationList({}, added)});
    }
}

void EventManager::Remove(const std::type_info& type, EventDelegate<> del) {
    const auto found = delegateLookup.find(del);
    if (found == delegateLookup.end()) return;
    const EventDelegate<> wrapper = found->second;
    if (const int slot = SlotOf(type); slot >= 0) {
        Entry& entry = delegates[static_cast<std::size_t>(slot)];
        const std::span<const EventDelegate<>> items = entry.list.Items();
        const auto last = std::find(items.rbegin(), items.rend(), wrapper);
        if (last != items.rend()) {
            const std::size_t index = static_cast<std::size_t>(items.rend() - last) - 1;
            entry.list = InvocationList(items.first(index), items.subspan(index + 1));
        }
    }
    delegateLookup.erase(found);
}

}  // namespace Tallfern::Core::Runtime::EventManager
