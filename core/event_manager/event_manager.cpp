/*
 * Rebuilds a class's listener list whenever a subscription changes, and maintains the address
 * table that leads a raise to that list. Add and Remove first consult delegateLookup, which
 * decides whether the listener is subscribed, then find the class's entry, forget dead receivers
 * and hand the remaining pieces to a new InvocationList. SetList installs that list and picks the
 * call a raise makes. A table miss goes through Learn, which stores even a negative answer, so Add
 * rebuilds the table after creating an entry.
 */
#include "core/event_manager/event_manager.hpp"

#include <algorithm>

namespace Tallfern::Core::Runtime::EventManager {

EventManager::InvocationList::InvocationList(std::span<const std::span<const EventDelegate<>>> parts) {
    std::size_t size = 0;
    for (const auto part : parts)
        size += static_cast<std::size_t>(std::count_if(
            part.begin(), part.end(), [](const EventDelegate<>& w) { return w.bound.Alive(); }));
    // With no live wrapper block stays null, which Items() reads as an empty list.
    if (size == 0) return;
    void* memory = ::operator new(sizeof(Block) + size * sizeof(EventDelegate<>));
    block = new (memory) Block{1, static_cast<std::uint32_t>(size)};
    auto* items = reinterpret_cast<EventDelegate<>*>(block + 1);
    for (const auto part : parts)
        for (const EventDelegate<>& w : part)
            if (w.bound.Alive()) new (items++) EventDelegate<>(w);
}

void EventManager::Entry::SetList(InvocationList value) {
    list = std::move(value);
    const std::span<const EventDelegate<>> items = list.Items();
    dispatch = items.size() == 1 ? items.front().bound : detail::BoundListener{this, &DeliverToAll, {}};
}

// self is the entry's own dispatch, which a listener may overwrite by subscribing or
// unsubscribing, so it is read once, before the first call. A listener removed by an earlier one
// in the same raise is still called, unless its watched receiver is gone.
void EventManager::DeliverToAll(const detail::BoundListener& self, const GameEvent& e) {
    const InvocationList list = static_cast<const Entry*>(self.receiver)->list;  // held for the whole raise
    for (const EventDelegate<>& wrapper : list.Items()) wrapper(e);
}

EventManager::EventManager() {
    Relearn(64);
}

EventManager::Entry* EventManager::Learn(const std::type_info& type) {
    const auto found =
        std::find_if(delegates.begin(), delegates.end(), [&type](const Entry& e) { return *e.type == type; });
    Entry* entry = found == delegates.end() ? nullptr : &*found;
    Remember(type, entry);
    return entry;
}

void EventManager::Remember(const std::type_info& type, Entry* entry) {
    // Growth comes before KnownIndex because it changes the mask. In a table of 64 the 32nd
    // address still fits (64 > 64 is false); the 33rd gives 66 and doubles it to 128.
    if (2 * (knownCount + 1) > known.size()) Relearn(2 * known.size());
    std::size_t i = KnownIndex(type);
    while (known[i].type != nullptr && known[i].type != &type) i = (i + 1) & knownMask;
    if (known[i].type == nullptr) ++knownCount;
    known[i] = {&type, entry};
}

void EventManager::Relearn(std::size_t size) {
    while (2 * delegates.size() >= size) size *= 2;
    known.assign(size, {});
    knownCount = 0;
    knownMask = size - 1;
    for (Entry& entry : delegates) Remember(*entry.type, &entry);
}

void EventManager::ForgetDead(std::span<const EventDelegate<>> items) {
    for (const EventDelegate<>& w : items)
        if (!w.bound.Alive()) delegateLookup.erase(w);
}

void EventManager::Add(const std::type_info& type, EventDelegate<> del) {
    if (!delegateLookup.try_emplace(del, del).second) return;
    // The erased listener is its own wrapper: its thunk takes the event back to the listener's class.
    const std::span<const EventDelegate<>> added(&del, 1);
    if (Entry* entry = Find(type)) {
        const std::span<const EventDelegate<>> items = entry->list.Items();
        // Has to precede SetList, which lets go of the list that items points into.
        ForgetDead(items);
        const std::span<const EventDelegate<>> parts[] = {items, added};
        entry->SetList(InvocationList(parts));
    } else {
        delegates.emplace_back(type, InvocationList(std::span(&added, 1)));
        // The new class may have been remembered as one without entry, under any of its addresses.
        Relearn(known.size());
    }
}

void EventManager::Remove(const std::type_info& type, EventDelegate<> del) {
    const auto found = delegateLookup.find(del);
    if (found == delegateLookup.end()) return;
    // Copied out because the erase below destroys the element that found refers to.
    const EventDelegate<> wrapper = found->second;
    delegateLookup.erase(found);
    Entry* entry = Find(type);
    if (entry == nullptr) return;
    const std::span<const EventDelegate<>> items = entry->list.Items();
    const auto last = std::find(items.rbegin(), items.rend(), wrapper);
    if (last == items.rend()) return;
    ForgetDead(items);
    // Turns the reverse position into a forward one: for B in A, B, C, rend() - last is 2, so
    // index is 1 and the parts are A and C.
    const std::size_t index = static_cast<std::size_t>(items.rend() - last) - 1;
    const std::span<const EventDelegate<>> parts[] = {items.first(index), items.subspan(index + 1)};
    entry->SetList(InvocationList(parts));
}

}  // namespace Tallfern::Core::Runtime::EventManager
