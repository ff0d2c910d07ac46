/*
 * Drives the process-wide event bus and compares what its listeners wrote into a log, so the
 * number and the order of calls are checked as one list of strings. A test subscribes delegates,
 * raises an event and can read the log on the next line, because Raise calls the listeners before
 * it returns. The bus outlives listeners on the test's stack, so a test must leave it without
 * their delegates or the bus would keep references to dead objects. The last test uses scene
 * components instead and lets the world destroy a subscribed one.
 */
#include "core/event_manager/event_manager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

namespace {

using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;
using Tallfern::Core::Runtime::EventManager::GameEvent;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The bus is process-wide and never cleared, so each test raises event classes of its own.
struct IdleEvent : GameEvent {};
struct OtherIdleEvent : GameEvent {};
struct DuplicateEvent : GameEvent {};
// Carries a number so that the log shows which raise a call came from, as in "P1" and "P2".
struct OrderEvent : GameEvent {
    int value = 0;
};
struct LastListenerEvent : GameEvent {};
struct SelfRemoveEvent : GameEvent {};
struct AddDuringRaiseEvent : GameEvent {};
struct BaseEvent : GameEvent {};
// Inherits from another event class, which lets a test tell dispatch by exact class from dispatch
// by inheritance.
struct DerivedEvent : BaseEvent {};
struct LateListenerEvent : GameEvent {};
struct ThrowEvent : GameEvent {};
struct ComponentReceiverEvent : GameEvent {};

// Writes its name to a shared log when called, then runs an optional action.
class Listener {
  public:
    // The log is held by reference, so it must be declared before the listeners that write to it.
    Listener(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

    template <typename T>
    void On(const T&) {
        // Logging comes before the action, so a listener that throws from its action still leaves
        // its name behind.
        log.push_back(name);
        if (action) action();
    }

    void OnOrder(const OrderEvent& e) { log.push_back(name + std::to_string(e.value)); }

    void OnOther(const DuplicateEvent&) { log.push_back(name + "-other"); }

    // Builds a new delegate on each call. Unsubscribing with such a fresh one works only because
    // delegates compare by receiver and method.
    template <typename T>
    EventDelegate<T> Delegate() {
        return EventDelegate<T>::template Bind<&Listener::On<T>>(this);
    }

    // Set after construction, since the lambdas capture the very listener they are stored in.
    std::function<void()> action;

  private:
    std::string name;
    std::vector<std::string>& log;
};

EventManager& Bus() {
    return EventManager::Instance();
}

TEST(EventManagerTest, RaisingAClassWithoutListenersCallsNobody) {
    std::vector<std::string> log;
    Listener p("P", log);
    // A listener of another class is present, so a bus that ignored the class of the event would
    // leave "P" in the log.
    Bus().AddListener(p.Delegate<OtherIdleEvent>());

    Bus().Raise(IdleEvent{});

    EXPECT_THAT(log, IsEmpty());
    // Raising must not create an entry for the class as a side effect.
    EXPECT_FALSE(Bus().HasEntry<IdleEvent>());
    Bus().RemoveListener(p.Delegate<OtherIdleEvent>());
}

TEST(EventManagerTest, DelegatesOfTheSameReceiverAndMethodAreOneListener) {
    std::vector<std::string> log;
    Listener p("P", log);
    Listener q("Q", log);
    const std::hash<EventDelegate<DuplicateEvent>> hash;
    EXPECT_EQ(p.Delegate<DuplicateEvent>(), p.Delegate<DuplicateEvent>());
    EXPECT_EQ(hash(p.Delegate<DuplicateEvent>()), hash(p.Delegate<DuplicateEvent>()));
    EXPECT_NE(p.Delegate<DuplicateEvent>(), q.Delegate<DuplicateEvent>());
    const auto other = EventDelegate<DuplicateEvent>::Bind<&Listener::OnOther>(&p);
    EXPECT_NE(p.Delegate<DuplicateEvent>(), other);

    Bus().AddListener(p.Delegate<DuplicateEvent>());
    // This delegate equals the one already subscribed, so it adds nothing: the raise logs "P"
    // once, not twice.
    Bus().AddListener(p.Delegate<DuplicateEvent>());
    Bus().AddListener(other);
    Bus().Raise(DuplicateEvent{});
    EXPECT_THAT(log, ElementsAre("P", "P-other"));

    log.clear();
    // One removal undoes both additions, because subscriptions are not counted.
    Bus().RemoveListener(p.Delegate<DuplicateEvent>());
    Bus().Raise(DuplicateEvent{});
    EXPECT_THAT(log, ElementsAre("P-other"));
    Bus().RemoveListener(other);
}

TEST(EventManagerTest, RaiseFollowsSubscriptionOrderAndResubscribingMovesToTheEnd) {
    std::vector<std::string> log;
    Listener p("P", log);
    Listener q("Q", log);
    Listener r("R", log);
    // Listener::Delegate binds On, which ignores the event's value, so OnOrder is bound here.
    const auto bind = [](Listener& listener) {
        return EventDelegate<OrderEvent>::Bind<&Listener::OnOrder>(&listener);
    };
    Bus().AddListener(bind(p));
    Bus().AddListener(bind(q));
    Bus().AddListener(bind(r));

    OrderEvent first;
    first.value = 1;
    Bus().Raise(first);
    EXPECT_THAT(log, ElementsAre("P1", "Q1", "R1"));

    log.clear();
    // The list goes from P, Q, R to P, R and then to P, R, Q: a returning listener does not get
    // its old place back.
    Bus().RemoveListener(bind(q));
    Bus().AddListener(bind(q));
    OrderEvent second;
    second.value = 2;
    Bus().Raise(second);
    EXPECT_THAT(log, ElementsAre("P2", "R2", "Q2"));

    for (Listener* listener : {&p, &q, &r}) Bus().RemoveListener(bind(*listener));
}

TEST(EventManagerTest, RemovingTheLastListenerDropsTheClassEntry) {
    std::vector<std::string> log;
    Listener p("P", log);
    Listener q("Q", log);
    Listener never("N", log);
    Bus().AddListener(p.Delegate<LastListenerEvent>());
    Bus().AddListener(q.Delegate<LastListenerEvent>());

    // Removing a listener that was never added, or removing P twice, must change nothing: Q stays
    // subscribed and keeps the entry alive.
    Bus().RemoveListener(never.Delegate<LastListenerEvent>());
    Bus().RemoveListener(p.Delegate<LastListenerEvent>());
    Bus().RemoveListener(p.Delegate<LastListenerEvent>());
    EXPECT_TRUE(Bus().HasEntry<LastListenerEvent>());
    Bus().Raise(LastListenerEvent{});
    EXPECT_THAT(log, ElementsAre("Q"));

    log.clear();
    Bus().RemoveListener(q.Delegate<LastListenerEvent>());
    EXPECT_FALSE(Bus().HasEntry<LastListenerEvent>());
    Bus().Raise(LastListenerEvent{});
    EXPECT_THAT(log, IsEmpty());
}

TEST(EventManagerTest, UnsubscribingDuringARaiseTakesEffectFromTheNextRaise) {
    std::vector<std::string> log;
    Listener p("P", log);
    Listener q("Q", log);
    Listener r("R", log);
    // P removes itself and R, which comes later in the list; Q removes the last remaining listener too.
    p.action = [&] {
        Bus().RemoveListener(p.Delegate<SelfRemoveEvent>());
        Bus().RemoveListener(r.Delegate<SelfRemoveEvent>());
    };
    Bus().AddListener(p.Delegate<SelfRemoveEvent>());
    Bus().AddListener(q.Delegate<SelfRemoveEvent>());
    Bus().AddListener(r.Delegate<SelfRemoveEvent>());

    Bus().Raise(SelfRemoveEvent{});
    // R is still called although P removed it before its turn, because a raise works through the
    // list as it stood at the start.
    EXPECT_THAT(log, ElementsAre("P", "Q", "R"));

    log.clear();
    // Set only now, so that Q survives the first raise and is alone in the second. There the entry
    // disappears while its own raise is still running.
    q.action = [&] { Bus().RemoveListener(q.Delegate<SelfRemoveEvent>()); };
    Bus().Raise(SelfRemoveEvent{});
    EXPECT_THAT(log, ElementsAre("Q"));
    EXPECT_FALSE(Bus().HasEntry<SelfRemoveEvent>());
}

TEST(EventManagerTest, SubscribingDuringARaiseTakesEffectFromTheNextRaise) {
    std::vector<std::string> log;
    Listener p("P", log);
    Listener q("Q", log);
    // Runs in both raises. The second addition meets an equal delegate and is ignored, so one
    // removal of Q at the end is enough.
    p.action = [&] { Bus().AddListener(q.Delegate<AddDuringRaiseEvent>()); };
    Bus().AddListener(p.Delegate<AddDuringRaiseEvent>());

    Bus().Raise(AddDuringRaiseEvent{});
    EXPECT_THAT(log, ElementsAre("P"));

    log.clear();
    Bus().Raise(AddDuringRaiseEvent{});
    EXPECT_THAT(log, ElementsAre("P", "Q"));

    Bus().RemoveListener(p.Delegate<AddDuringRaiseEvent>());
    Bus().RemoveListener(q.Delegate<AddDuringRaiseEvent>());
}

TEST(EventManagerTest, EventsReachOnlyTheListenersOfTheirExactClass) {
    std::vector<std::string> log;
    Listener base("Base", log);
    Listener derived("Derived", log);
    Bus().AddListener(base.Delegate<BaseEvent>());
    Bus().AddListener(derived.Delegate<DerivedEvent>());

    const DerivedEvent derivedEvent;
    // The static type is now GameEvent, so the bus has to find the class from the object itself at
    // run time. "Base" must not appear, even though DerivedEvent inherits from BaseEvent.
    const GameEvent& asGameEvent = derivedEvent;
    Bus().Raise(asGameEvent);
    EXPECT_THAT(log, ElementsAre("Derived"));

    log.clear();
    Bus().Raise(BaseEvent{});
    EXPECT_THAT(log, ElementsAre("Base"));

    // Classes raised through GameEvent in turn, one of them before it has a listener at all.
    log.clear();
    Listener late("Late", log);
    const BaseEvent baseEvent;
    const LateListenerEvent lateEvent;
    // The loop logs "Derived", "Base", nothing for the late event, then "Derived" again. The casts
    // are needed because a braced list in a range-for must hold a single pointer type.
    for (const GameEvent* e : {&asGameEvent, static_cast<const GameEvent*>(&baseEvent),
                               static_cast<const GameEvent*>(&lateEvent), &asGameEvent})
        Bus().Raise(*e);
    // Having been raised without listeners must not stick to the class: the next two raises log
    // "Late" twice, and the one after the removal logs nothing.
    Bus().AddListener(late.Delegate<LateListenerEvent>());
    Bus().Raise(static_cast<const GameEvent&>(lateEvent));
    Bus().Raise(static_cast<const GameEvent&>(lateEvent));
    Bus().RemoveListener(late.Delegate<LateListenerEvent>());
    Bus().Raise(static_cast<const GameEvent&>(lateEvent));
    EXPECT_THAT(log, ElementsAre("Derived", "Base", "Derived", "Late", "Late"));

    Bus().RemoveListener(base.Delegate<BaseEvent>());
    Bus().RemoveListener(derived.Delegate<DerivedEvent>());
}

TEST(EventManagerTest, AThrowingListenerStopsTheRaiseAndLeavesTheBusUsable) {
    std::vector<std::string> log;
    Listener p("P", log);
    Listener thrower("T", log);
    Listener r("R", log);
    thrower.action = [&] {
        // A change made before the throw must survive the unwinding of the raise's list.
        Bus().RemoveListener(thrower.Delegate<ThrowEvent>());
        throw std::runtime_error("listener failed");
    };
    Bus().AddListener(p.Delegate<ThrowEvent>());
    Bus().AddListener(thrower.Delegate<ThrowEvent>());
    Bus().AddListener(r.Delegate<ThrowEvent>());

    // The exception passes through Raise to its caller, and R, which comes after the thrower, is
    // not called in this raise.
    EXPECT_THROW(Bus().Raise(ThrowEvent{}), std::runtime_error);
    EXPECT_THAT(log, ElementsAre("P", "T"));

    log.clear();
    Bus().Raise(ThrowEvent{});
    EXPECT_THAT(log, ElementsAre("P", "R"));

    Bus().RemoveListener(p.Delegate<ThrowEvent>());
    Bus().RemoveListener(r.Delegate<ThrowEvent>());
    EXPECT_FALSE(Bus().HasEntry<ThrowEvent>());
}

// A component on the bus. Its handler reads the component, so calling a freed one trips the sanitizer.
class BusListener : public engine::Component {
  public:
    void On(const ComponentReceiverEvent&) { log->push_back(Owner().Name()); }
    EventDelegate<ComponentReceiverEvent> Delegate() {
        return EventDelegate<ComponentReceiverEvent>::Bind<&BusListener::On>(this);
    }
    // Assigned after AddComponent has built the component. On uses it without a check, so it must
    // be set before the first raise.
    std::vector<std::string>* log = nullptr;
};

using EventManagerReceiverTest = testing_support::EngineFixture;

TEST_F(EventManagerReceiverTest, AReceiverDestroyedWhileSubscribedIsNoLongerCalled) {
    struct Case {
        const char* name;
        std::function<void(engine::World&, BusListener&)> destroy;
    };
    const Case cases[] = {
        {"component destroyed now", [](engine::World& w, BusListener& c) { w.DestroyNow(c); }},
        {"its object destroyed now", [](engine::World& w, BusListener& c) { w.DestroyNow(c.Owner()); }},
        {"its object destroyed at the end of the frame",
         [](engine::World& w, BusListener& c) { w.Destroy(c.Owner()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> log;
        // The explicit return type matters: a plain auto would drop the reference and try to
        // return a copy of the component.
        const auto listener = [&](const char* name) -> BusListener& {
            auto& component = World().CreateObject(name).AddComponent<BusListener>();
            component.log = &log;
            Bus().AddListener(component.Delegate());
            return component;
        };
        BusListener& gone = listener("gone");
        BusListener& kept = listener("kept");
        c.destroy(World(), gone);
        RunFrames(1);  // the destroyed component is freed by now

        Bus().Raise(ComponentReceiverEvent{});
        // Nobody unsubscribed the destroyed component, so its destruction alone has to end the
        // calls.
        EXPECT_THAT(log, ElementsAre("kept"));

        // Another component, possibly at the freed one's address, is a listener of its own.
        log.clear();
        BusListener& replacement = listener("replacement");
        Bus().Raise(ComponentReceiverEvent{});
        EXPECT_THAT(log, ElementsAre("kept", "replacement"));

        // The world keeps these two components after this round while their log dies with it. Left
        // on the bus, they would write through a dangling pointer in the next round.
        Bus().RemoveListener(kept.Delegate());
        Bus().RemoveListener(replacement.Delegate());
        // The destroyed component was never removed by hand, and it must not hold the entry open
        // either.
        EXPECT_FALSE(Bus().HasEntry<ComponentReceiverEvent>());
    }
}

}  // namespace
