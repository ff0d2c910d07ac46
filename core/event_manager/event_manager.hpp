#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <new>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/event_manager/game_event.hpp"

namespace Tallfern::Core::Runtime::EventManager {

class EventManager;

namespace detail {

template <typename Method>
struct MethodOwnerOf;

template <typename Owner, typename Member>
struct MethodOwnerOf<Member Owner::*> {
    using Type = Owner;
};

template <auto Method>
using MethodOwner = typename MethodOwnerOf<decltype(Method)>::Type;

}  // namespace detail

// A listener: one method of one receiver, taking events of class T. Its identity is the pair (receiver,
// method), so delegates made separately for the same pair are equal; subscribers rely on this when they
// unsubscribe with a newly made delegate. EventDelegate<> (T = GameEvent) is the bus's own wrapper type.
template <std::derived_from<GameEvent> T = GameEvent>
class EventDelegate {
  public:
    template <auto Method>
    static EventDelegate Bind(detail::MethodOwner<Method>* receiver) noexcept {
        static_assert(std::invocable<decltype(Method), detail::MethodOwner<Method>*, const T&>,
                      "the method must take an event of class T");
        return EventDelegate(receiver, &Call<Method>);
    }

    void operator()(const T& e) const { thunk(receiver, e); }

    friend bool operator==(const EventDelegate&, const EventDelegate&) = default;

  private:
    // Takes the event as GameEvent so that erasing T keeps the call and the identity unchanged; one
    // thunk per (T, method) is what tells methods apart.
    using Thunk = void (*)(void*, const GameEvent&);

    EventDelegate(void* receiver, Thunk thunk) noexcept : receiver(receiver), thunk(thunk) {}

    template <auto Method>
    static void Call(void* receiver, const GameEvent& e) {
        std::invoke(Method, static_cast<detail::MethodOwner<Method>*>(receiver), static_cast<const T&>(e));
    }

    void* receiver;
    Thunk thunk;

    friend class EventManager;
    friend struct std::hash<EventDelegate>;
};

}  // namespace Tallfern::Core::Runtime::EventManager

template <typename T>
struct std::hash<Tallfern::Core::Runtime::EventManager::EventDelegate<T>> {
    std::size_t operator()(
        const Tallfern::Core::Runtime::EventManager::EventDelegate<T>& del) const noexcept {
        const std::hash<std::uintptr_t> hash;
        const std::size_t seed = hash(reinterpret_cast<std::uintptr_t>(del.receiver));
        return seed ^ (hash(reinterpret_cast<std::uintptr_t>(del.thunk)) + 0x9e3779b97f4a7c15 + (seed << 6) +
                       (seed >> 2));
    }
};

namespace Tallfern::Core::Runtime::EventManager {

// The process-wide typed event bus. Raise calls, in subscription order, the listeners of exactly the
// event's run-time class. Main thread only.
class EventManager {
  public:
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;

    static EventManager& Instance() {
        if (instance == nullptr) instance = new EventManager();
        return *instance;
    }

    // Subscribing a listener that is already subscribed changes nothing.
    template <std::derived_from<GameEvent> T>
    void AddListener(EventDelegate<T> del) {
        Add(typeid(T), EventDelegate<>(del.receiver, del.thunk));
    }

    // Unsubscribing a listener that is not subscribed changes nothing.
    template <std::derived_from<GameEvent> T>
    void RemoveListener(EventDelegate<T> del) {
        Remove(typeid(T), EventDelegate<>(del.receiver, del.thunk));
    }

    // Delivers `e` to the listeners of its exact run-time class. Raised through its own static class,
    // the event finds its list through a slot kept per class; any other raise searches by class.
    // A listener's exception propagates to the caller; the listeners after it are not called.
    template <std::derived_from<GameEvent> E>
    void Raise(const E& e) {
        if (typeid(e) != typeid(E)) {
            RaiseDynamic(e);
            return;
        }
        static int slot = -1;
        if (slot < 0 && (slot = SlotOf(typeid(E))) < 0) return;
        Deliver(delegates[static_cast<std::size_t>(slot)], e);
    }

    // Whether class T has listeners, i.e. an entry in the bus; for diagnostics.
    template <std::derived_from<GameEvent> T>
    bool HasEntry() const {
        const int slot = SlotOf(typeid(T));
        return slot >= 0 && !delegates[static_cast<std::size_t>(slot)].list.Items().empty();
    }

  private:
    // The wrappers of one event class, in subscription order. Immutable and shared: every change builds a new
    // list, and a raise holds the list it started with, so listeners may subscribe and unsubscribe while
    // being called. The count is plain because the bus is used from the main thread only.
    class InvocationList {
      public:
        InvocationList() = default;
        // The list holding `first` followed by `second`.
        InvocationList(std::span<const EventDelegate<>> first, std::span<const EventDelegate<>> second);
        InvocationList(const InvocationList& other) noexcept : block(other.block) {
            if (block != nullptr) ++block->refCount;
        }
        InvocationList(InvocationList&& other) noexcept : block(std::exchange(other.block, nullptr)) {}
        InvocationList& operator=(InvocationList other) noexcept {
            std::swap(block, other.block);
            return *this;
        }
        ~InvocationList() {
            if (block != nullptr && --block->refCount == 0) ::operator delete(block);
        }

        std::span<const EventDelegate<>> Items() const noexcept {
            if (block == nullptr) return {};
            return {std::launder(reinterpret_cast<const EventDelegate<>*>(block + 1)), block->size};
        }

      private:
        // The wrappers follow the header in the same allocation.
        struct Block {
            std::uint32_t refCount;
            std::uint32_t size;
        };
        static_assert(sizeof(Block) % alignof(EventDelegate<>) == 0);

        Block* block = nullptr;
    };

    struct Entry {
        const std::type_info* type;
        InvocationList list;
    };

    EventManager() = default;

    void Add(const std::type_info& type, EventDelegate<> del);
    void Remove(const std::type_info& type, EventDelegate<> del);

    void RaiseDynamic(const GameEvent& e) {
        const int slot = SlotOf(typeid(e));
        if (slot >= 0) Deliver(delegates[static_cast<std::size_t>(slot)], e);
    }

    static void Deliver(const Entry& entry, const GameEvent& e) {
        const std::span<const EventDelegate<>> items = entry.list.Items();
        if (items.size() == 1) {
            // A lone listener is copied out before the call, so the list needs no hold.
            const EventDelegate<> only = items.front();
            only(e);
            return;
        }
        const InvocationList list = entry.list;  // held for the whole raise
        for (const EventDelegate<>& wrapper : list.Items()) wrapper(e);
    }

    // The slot of a class, or -1. A class keeps its slot for good (an emptied list counts as no
    // entry), so a slot found once stays valid. The address settles nearly every lookup; equality
    // covers a class whose type_info is duplicated across shared objects.
    int SlotOf(const std::type_info& type) const;

    static inline EventManager* instance = nullptr;
    // A flat list: a game has a handful of event classes, and a scan beats hashing at that size.
    std::vector<Entry> delegates;
    std::unordered_map<EventDelegate<>, EventDelegate<>> delegateLookup;
};

}  // namespace Tallfern::Core::Runtime::EventManager
