#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/event_manager/game_event.hpp"
#include "engine/scene/ref.hpp"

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

// What every listener holds, whatever its event class: the receiver, the call that takes the event
// back to the listener's class and, for a scene object or component in a world, a handle to it.
struct BoundListener {
    using Thunk = void (*)(const BoundListener&, const GameEvent&);

    void* receiver;
    Thunk thunk;
    engine::Ref<engine::Object> watched;

    // False once a watched receiver is destroyed: its listener is skipped and dropped on the next
    // change to its class's list.
    bool Alive() const { return watched.GetHandle() == engine::Handle{} || static_cast<bool>(watched); }

    friend bool operator==(const BoundListener&, const BoundListener&) = default;
};

}  // namespace detail

// A listener: one method of one receiver, taking events of class T. Its identity is the pair (receiver,
// method), so delegates made separately for the same pair are equal; subscribers rely on this when they
// unsubscribe with a newly made delegate. A receiver that is a scene object or component is called only
// while it is alive, and one made at the address of a destroyed one is another receiver.
// EventDelegate<> (T = GameEvent) is the bus's own wrapper type.
template <std::derived_from<GameEvent> T = GameEvent>
class EventDelegate {
  public:
    template <auto Method>
    static EventDelegate Bind(detail::MethodOwner<Method>* receiver) {
        using Owner = detail::MethodOwner<Method>;
        static_assert(std::invocable<decltype(Method), Owner*, const T&>,
                      "the method must take an event of class T");
        if constexpr (std::derived_from<Owner, engine::Object>) {
            engine::Ref<engine::Object> watched(static_cast<engine::Object*>(receiver));
            if (watched.GetHandle() != engine::Handle{})
                return EventDelegate({receiver, &CallWhileAlive<Method>, watched});
        }
        return EventDelegate({receiver, &Call<Method>, {}});
    }

    void operator()(const T& e) const { bound.thunk(bound, e); }

    friend bool operator==(const EventDelegate&, const EventDelegate&) = default;

  private:
    explicit EventDelegate(detail::BoundListener bound) : bound(std::move(bound)) {}

    // Both read everything they need before the call: a lone listener is called in place, and the
    // call may unsubscribe it, freeing the list it sits in.
    template <auto Method>
    static void Call(const detail::BoundListener& self, const GameEvent& e) {
        std::invoke(Method, static_cast<detail::MethodOwner<Method>*>(self.receiver),
                    static_cast<const T&>(e));
    }
    template <auto Method>
    static void CallWhileAlive(const detail::BoundListener& self, const GameEvent& e) {
        if (self.watched) Call<Method>(self, e);
    }

    // One thunk per (T, method) is what tells methods apart.
    detail::BoundListener bound;

    friend class EventManager;
    friend struct std::hash<EventDelegate>;
};

}  // namespace Tallfern::Core::Runtime::EventManager

template <typename T>
struct std::hash<Tallfern::Core::Runtime::EventManager::EventDelegate<T>> {
    std::size_t operator()(
        const Tallfern::Core::Runtime::EventManager::EventDelegate<T>& del) const noexcept {
        const std::hash<std::uintptr_t> hash;
        const std::size_t seed = hash(reinterpret_cast<std::uintptr_t>(del.bound.receiver));
        return seed ^ (hash(reinterpret_cast<std::uintptr_t>(del.bound.thunk)) + 0x9e3779b97f4a7c15 +
                       (seed << 6) + (seed >> 2));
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
    // Takes the bus aside, so that Instance() answers with a fresh one until GiveBack: a second world
    // run while the first waits (the kill replay's) then raises nothing the first one hears.
    static EventManager* TakeAside() { return std::exchange(instance, nullptr); }
    // Ends the bus made since TakeAside and answers with `bus` again.
    static void GiveBack(EventManager* bus) {
        delete instance;
        instance = bus;
    }

    // Subscribing a listener that is already subscribed changes nothing.
    template <std::derived_from<GameEvent> T>
    void AddListener(EventDelegate<T> del) {
        Add(typeid(T), EventDelegate<>(std::move(del.bound)));
    }

    // Unsubscribing a listener that is not subscribed changes nothing.
    template <std::derived_from<GameEvent> T>
    void RemoveListener(EventDelegate<T> del) {
        Remove(typeid(T), EventDelegate<>(std::move(del.bound)));
    }

    // Delivers `e` to the listeners of its exact run-time class. Raised through its own static class,
    // the event finds its list through a pointer kept per class; any other raise looks its class up.
    // A listener's exception propagates to the caller; the listeners after it are not called.
    template <std::derived_from<GameEvent> E>
    void Raise(const E& e) {
        const std::type_info& type = typeid(e);
        const Entry* entry;
        if constexpr (std::same_as<E, GameEvent>) {
            // The base class tells nothing of the event's own; the class last raised this way is
            // checked before the table.
            if (&type == lastBaseType) [[likely]] {
                entry = lastBaseEntry;
            } else {
                entry = Find(type);
                if (entry != nullptr) {
                    lastBaseType = &type;
                    lastBaseEntry = entry;
                }
            }
        } else if (&type == &typeid(E)) [[likely]] {
            // Entries stay where they are for good, as long as their bus lives; a bus made later
            // has another serial even where it takes a gone one's place.
            static std::uint64_t cachedBus = 0;
            static const Entry* cached = nullptr;
            if (cached == nullptr || cachedBus != serial) {
                cached = Find(type);
                cachedBus = cached ? serial : 0;
            }
            entry = cached;
        } else {
            entry = Find(type);
        }
        if (entry != nullptr) Deliver(*entry, e);
    }

    // Whether class T has live listeners; for diagnostics.
    template <std::derived_from<GameEvent> T>
    bool HasEntry() {
        const Entry* entry = Find(typeid(T));
        if (entry == nullptr) return false;
        const std::span<const EventDelegate<>> items = entry->list.Items();
        return std::any_of(items.begin(), items.end(),
                           [](const EventDelegate<>& w) { return w.bound.Alive(); });
    }

  private:
    // The wrappers of one event class, in subscription order. Immutable and shared: every change builds a new
    // list, and a raise holds the list it started with, so listeners may subscribe and unsubscribe while
    // being called. The count is plain because the bus is used from the main thread only.
    class InvocationList {
      public:
        InvocationList() = default;
        // The given wrappers, in order, leaving out those whose receiver is gone.
        explicit InvocationList(std::span<const std::span<const EventDelegate<>>> parts);
        InvocationList(const InvocationList& other) noexcept : block(other.block) {
            if (block != nullptr) ++block->refCount;
        }
        InvocationList(InvocationList&& other) noexcept : block(std::exchange(other.block, nullptr)) {}
        InvocationList& operator=(InvocationList other) noexcept {
            std::swap(block, other.block);
            return *this;
        }
        ~InvocationList() {
            if (block == nullptr || --block->refCount != 0) return;
            std::destroy_n(Items().data(), block->size);
            ::operator delete(block);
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
        Entry(const std::type_info& type, InvocationList list) : type(&type) { SetList(std::move(list)); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;
        void SetList(InvocationList value);

        const std::type_info* type;
        InvocationList list;
        // What a raise calls: a lone listener itself, copied here so that the raise reads no list;
        // for any other count, DeliverToAll with this entry as its receiver.
        detail::BoundListener dispatch;
    };

    // A type_info address the bus has met, and the entry of its class (nullptr: the class has none).
    struct Known {
        const std::type_info* type = nullptr;
        Entry* entry = nullptr;
    };

    EventManager();

    void Add(const std::type_info& type, EventDelegate<> del);
    void Remove(const std::type_info& type, EventDelegate<> del);
    // Drops the listeners of destroyed receivers from the lookup; the list rebuilt next leaves them out.
    void ForgetDead(std::span<const EventDelegate<>> items);

    // A lone listener needs no hold on the list: see the thunks.
    [[gnu::always_inline]] static void Deliver(const Entry& entry, const GameEvent& e) {
        entry.dispatch.thunk(entry.dispatch, e);
    }
    static void DeliverToAll(const detail::BoundListener& self, const GameEvent& e);

    // The entry of a class, or nullptr. An open-addressed table keyed by type_info address settles
    // nearly every lookup; the first lookup of an address compares class names, which covers a class
    // whose type_info is duplicated across shared objects, and the table remembers the answer.
    [[gnu::always_inline]] Entry* Find(const std::type_info& type) {
        for (std::size_t i = KnownIndex(type);; i = (i + 1) & knownMask) {
            const Known& k = known[i];
            if (k.type == &type) [[likely]]
                return k.entry;
            if (k.type == nullptr) return Learn(type);
        }
    }
    // type_info objects sit side by side in read-only data, so their addresses over the alignment
    // spread well on their own.
    std::size_t KnownIndex(const std::type_info& type) const {
        return (reinterpret_cast<std::uintptr_t>(&type) / alignof(std::type_info)) & knownMask;
    }
    Entry* Learn(const std::type_info& type);
    void Remember(const std::type_info& type, Entry* entry);
    // Starts the table afresh, at least `size` long, with every class's own type_info address; forgets
    // the classes without entry.
    void Relearn(std::size_t size);

    static inline EventManager* instance = nullptr;
    static inline std::uint64_t lastSerial = 0;
    const std::uint64_t serial = ++lastSerial;
    // A class keeps its entry for good (an emptied list counts as no entry), and a deque never moves
    // its elements, so an entry found once stays valid.
    std::deque<Entry> delegates;
    std::unordered_map<EventDelegate<>, EventDelegate<>> delegateLookup;
    std::vector<Known> known;  // a power of two in size, at most half full
    // The class last raised through GameEvent, never one without entry, so never stale.
    const std::type_info* lastBaseType = nullptr;
    const Entry* lastBaseEntry = nullptr;
    std::size_t knownCount = 0;
    std::size_t knownMask = 0;
};

}  // namespace Tallfern::Core::Runtime::EventManager
