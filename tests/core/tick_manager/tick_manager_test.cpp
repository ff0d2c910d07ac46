/*
 * Pins down the order in which a tick manager calls its members and what happens when that
 * membership changes in the middle of a dispatch. Members are grouped by id: groups run in order
 * of creation, and members within one in order of addition. Plain probes are added and removed by
 * hand, while behaviours join and leave as they are enabled and disabled. Members write their
 * names to a journal, and a test compares the calls of one frame at a time.
 */
#include "core/tick_manager/tick_manager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/tick_manager/tickable_behaviour.hpp"
#include "support/engine_fixture.hpp"

using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;
using Tallfern::Core::Runtime::TickManager::ITickable;
using Tallfern::Core::Runtime::TickManager::TickableBehaviour;
using Tallfern::Core::Runtime::TickManager::TickManager;
using testing::ElementsAre;

namespace {

// Points at the running fixture's list. Probes and walkers reach it here because they are given no
// journal of their own.
std::vector<std::string>* journal = nullptr;

// A plain tickable that writes its name on every update and may run a script there.
class Probe : public ITickable {
  public:
    Probe(std::string name, int32_t group) : name(std::move(name)), group(group) {}
    int32_t GetId() const override { return group; }
    void OnTickableUpdated(float dt) override {
        journal->push_back(name);
        lastDt = dt;
        if (onUpdate) {
            const auto script = onUpdate;  // a script may clear itself
            script();
        }
    }
    void SetListIndex(int index) override { listIndex = index; }

    std::string name;
    int32_t group;
    float lastDt = -1;
    // Stays -1 until the manager assigns a position.
    int listIndex = -1;
    std::function<void()> onUpdate;
};

// Registers itself with the manager when enabled, so the tests never add it by hand. With
// disableSelf set it switches off its own object in the middle of a dispatch.
class Walker : public TickableBehaviour {
  public:
    explicit Walker(std::string name = "walker") : name(std::move(name)) {}
    void OnTickableUpdated(float) override {
        journal->push_back(name);
        if (disableSelf) Owner().SetActive(false);
    }
    bool Added() const { return isAdded; }
    std::string name;
    bool disableSelf = false;
};

// Adds nothing, to show that a subclass without its own id falls into the same group as Walker.
class Runner : public Walker {
  public:
    using Walker::Walker;
};

// Its own id moves it out of the group that the other walkers share.
class OwnGroup : public Walker {
  public:
    using Walker::Walker;
    int32_t GetId() const override { return 5; }
};

// An ordinary component, to see where the manager's dispatch falls in the frame.
class FrameNote : public engine::Component {
  public:
    void OnFrame() override { journal->push_back("component frame"); }
};

class TickManagerTest : public testing_support::EngineFixture {
  protected:
    TickManagerTest() { journal = &calls; }
    // Cleared so that the pointer doesn't outlive the list it points at.
    ~TickManagerTest() override { journal = nullptr; }

    // Makes the manager on first use and not in the constructor, so a test can also start without
    // one.
    TickManager& Manager() {
        if (!TickManager::Instance()) World().CreateObject("UpdateManager").AddComponent<TickManager>();
        return *TickManager::Instance();
    }
    // One frame's calls.
    std::vector<std::string> Frame() {
        // Each call covers one frame alone, and the caller gets a copy that later frames don't
        // change.
        calls.clear();
        RunFrames(1);
        return calls;
    }
    template <class T>
    T& Spawn(const std::string& name) {
        return World().CreateObject(name).AddComponent<T>(name);
    }

    std::vector<std::string> calls;
};

TEST_F(TickManagerTest, GroupsRunInTheOrderTheyWereCreatedMembersInOrderOfAddition) {
    Probe a("a", 42), b("b", 7), c("c", 42), d("d", 7);
    for (Probe* p : {&a, &b, &c, &d}) Manager().AddTickable(*p);
    // Group 42 runs before group 7 because "a" was added first. The size of the id plays no part.
    EXPECT_THAT(Frame(), ElementsAre("a", "c", "b", "d"));
    EXPECT_EQ(c.listIndex, 1);
    EXPECT_EQ(d.listIndex, 1);

    World().Clock().timeScale = 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(a.lastDt, kDt * 0.5f) << "members get the frame's game time";
}

TEST_F(TickManagerTest, EmptiedGroupKeepsItsPlaceInTheOrder) {
    Probe a("a", 1), b("b", 2);
    Manager().AddTickable(a);
    Manager().AddTickable(b);
    Manager().RemoveTickable(a);
    EXPECT_THAT(Frame(), ElementsAre("b"));
    // The emptied group stays in the dictionary. If it were dropped, adding "a" again would create
    // it anew behind group 2 and the order below would be "b", "a".
    ASSERT_EQ(Manager().TickableDict().count(1), 1u);
    EXPECT_TRUE(Manager().TickableDict().at(1).empty());

    Manager().AddTickable(a);
    EXPECT_THAT(Frame(), ElementsAre("a", "b"));
    EXPECT_EQ(a.listIndex, 0);
}

TEST_F(TickManagerTest, AddedTwiceIsCalledTwiceAndOneRemovalTakesOneAway) {
    Probe a("a", 1), b("b", 1);
    Manager().AddTickable(a);
    Manager().AddTickable(b);
    Manager().AddTickable(a);
    EXPECT_EQ(a.listIndex, 2);
    EXPECT_THAT(Frame(), ElementsAre("a", "b", "a"));
    // The list is a, b, a, and the first entry is the one taken away, which leaves b, a.
    Manager().RemoveTickable(a);
    EXPECT_THAT(Frame(), ElementsAre("b", "a"));
}

TEST_F(TickManagerTest, MemberRemovingItselfMakesTheNextOneWaitAFrame) {
    Probe a("a", 1), b("b", 1), c("c", 1);
    for (Probe* p : {&a, &b, &c}) Manager().AddTickable(*p);
    b.onUpdate = [&] { Manager().RemoveTickable(b); };
    // The list closes up while it is walked: "b" leaves position 1, "c" slides into it, and the
    // walk goes on at 2, which is now the end. So "c" misses this frame.
    EXPECT_THAT(Frame(), ElementsAre("a", "b"));
    EXPECT_THAT(Frame(), ElementsAre("a", "c"));
    // After the removal "c" sits at position 1 but still has index 2, so the index can't be used
    // to find a member.
    EXPECT_EQ(c.listIndex, 2) << "positions are not renumbered after a removal";
}

TEST_F(TickManagerTest, MembersAddedDuringDispatchRunThisFrameOnlyIfTheirGroupIsStillAhead) {
    Probe a("a", 1), b("b", 2);
    Probe sameGroup("same group", 2), newGroup("new group", 3), passedGroup("passed group", 1);
    Manager().AddTickable(a);
    Manager().AddTickable(b);
    b.onUpdate = [&] {
        // Cleared first, or the three probes would be added again on the next frame.
        b.onUpdate = nullptr;
        Manager().AddTickable(sameGroup);
        Manager().AddTickable(newGroup);
        Manager().AddTickable(passedGroup);
    };
    // Group 2 is still being walked and group 3 is created behind it, so both new members run at
    // once. Group 1 is already done, so its new member waits.
    EXPECT_THAT(Frame(), ElementsAre("a", "b", "same group", "new group"));
    EXPECT_THAT(Frame(), ElementsAre("a", "passed group", "b", "same group", "new group"));
}

TEST_F(TickManagerTest, GroupOutgrowingItsRoomDuringDispatchStillCallsEveryNewMember) {
    Probe grower("grower", 1);
    std::vector<Probe> added;
    added.reserve(600);
    for (int i = 0; i < 600; ++i) added.emplace_back("added", 1);
    Manager().AddTickable(grower);
    grower.onUpdate = [&] {
        grower.onUpdate = nullptr;
        // Adding 600 members makes the group's storage move while it is being walked, so the
        // dispatch must not hold on to an address or iterator inside it.
        for (Probe& p : added) Manager().AddTickable(p);
    };
    const auto calls = Frame();
    // The grower plus its 600 additions makes 601 calls, and the last addition sits at index 600.
    EXPECT_EQ(calls.size(), 601u);
    EXPECT_EQ(added.back().listIndex, 600);
}

TEST_F(TickManagerTest, RemovingFromAGroupNeverCreatedIsACallerError) {
    Probe stray("stray", 99);
    // Throws because group 99 was never created. A group that was merely emptied still exists.
    EXPECT_THROW(Manager().RemoveTickable(stray), std::out_of_range);
}

TEST_F(TickManagerTest, BehavioursAreMembersExactlyWhileEnabled) {
    // The manager has to exist before the behaviours are enabled, or they stay unregistered.
    Manager();
    auto& first = Spawn<Walker>("first");
    auto& second = Spawn<Runner>("second");
    auto& third = Spawn<Walker>("third");
    auto& apart = Spawn<OwnGroup>("apart");
    EXPECT_EQ(first.GetId(), second.GetId()) << "subclasses without their own id share one group";
    EXPECT_THAT(Frame(), ElementsAre("first", "second", "third", "apart"));

    first.SetEnabled(false);
    EXPECT_FALSE(first.Added());
    EXPECT_THAT(Frame(), ElementsAre("second", "third", "apart"));

    first.SetEnabled(true);
    EXPECT_TRUE(first.Added());
    // Enabling again appends: "second" and "third" have moved up to 0 and 1, so "first" gets 2.
    // "apart" is counted in its own group.
    EXPECT_EQ(first.GetListIndex(), 2);
    EXPECT_EQ(apart.GetListIndex(), 0);
    EXPECT_THAT(Frame(), ElementsAre("second", "third", "first", "apart"));

    // Two more ways out of a group: the owner is destroyed, or it is made inactive. `second` must
    // not be used after this line.
    World().DestroyNow(second.Owner());
    third.Owner().SetActive(false);
    EXPECT_THAT(Frame(), ElementsAre("first", "apart"));
}

TEST_F(TickManagerTest, BehaviourDeactivatingItselfInItsUpdateLeavesTheGroup) {
    Manager();
    auto& quitter = Spawn<Walker>("quitter");
    Spawn<Walker>("next");
    Spawn<Walker>("last");
    quitter.disableSelf = true;
    // The same shift as with a member removing itself: "next" slides into position 0, the walk
    // goes on at 1 and calls "last", and "next" waits a frame.
    EXPECT_THAT(Frame(), ElementsAre("quitter", "last"));
    EXPECT_FALSE(quitter.Added());
    EXPECT_THAT(Frame(), ElementsAre("next", "last"));
}

TEST_F(TickManagerTest, ManagerInTheSceneIsUpBeforeAnyTickableAndDispatchesBeforeOrdinaryComponents) {
    World().RegisterScene("arena", [](engine::World& w) {
        w.CreateObject("note").AddComponent<FrameNote>();
        w.CreateObject("walker").AddComponent<Walker>("walker");
        // Created last on purpose. An empty log after loading shows that the manager was up before
        // the walker looked for it.
        w.CreateObject("UpdateManager").AddComponent<TickManager>();
    });
    World().RegisterScene("next", [](engine::World& w) { w.CreateObject("empty"); });
    World().LoadScene("arena");
    EXPECT_EQ(log.Lines().size(), 0u);
    // The note was created first and still comes second, so the dispatch runs ahead of ordinary
    // component frames.
    EXPECT_THAT(Frame(), ElementsAre("walker", "component frame"));

    TickManager* manager = TickManager::Instance();
    World().LoadScene("next");
    EXPECT_EQ(TickManager::Instance(), manager) << "the manager survives scene loads";
    // The walker went with its scene, but its emptied group remains.
    EXPECT_EQ(manager->TickableDict().size(), 1u) << "and keeps its groups";
    EXPECT_THAT(Frame(), ElementsAre());
}

TEST_F(TickManagerTest, BehaviourEnabledWithoutAManagerStaysOutAndSaysWhy) {
    auto& early = Spawn<Walker>("early");
    EXPECT_FALSE(early.Added());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    early.SetEnabled(false);
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "disabling an unregistered behaviour does nothing";

    Manager();
    // The new manager doesn't pick up behaviours that were enabled earlier, so this one joins by
    // being enabled again.
    early.SetEnabled(true);
    EXPECT_TRUE(early.Added());
    EXPECT_THAT(Frame(), ElementsAre("early"));
}

// Journals its name through the base class before it throws, so the call is still counted.
class FailingWalker : public Walker {
  public:
    using Walker::Walker;
    void OnTickableUpdated(float dt) override {
        Walker::OnTickableUpdated(dt);
        throw std::runtime_error("walker broke");
    }
};

TEST_F(TickManagerTest, AThrowingMemberIsLoggedInItsOwnNameAndTheOthersStillRun) {
    Probe first("first", 1), failing("failing", 1), last("last", 2);
    failing.onUpdate = [] { throw std::runtime_error("probe broke"); };
    for (Probe* p : {&first, &failing, &last}) Manager().AddTickable(*p);
    Spawn<FailingWalker>("broken walker");
    Spawn<Walker>("walker");

    EXPECT_THAT(Frame(), ElementsAre("first", "failing", "last", "broken walker", "walker"));
    std::vector<std::string> errors;
    for (const engine::LogLine& line : log.Lines())
        if (line.level == LogLevel::Error) errors.push_back(line.message);
    // A behaviour is reported with its object's name and its type, while a plain tickable has no
    // object and shows its type alone.
    EXPECT_THAT(errors,
                ElementsAre("Exception in tickable update of ((anonymous namespace)::Probe): probe broke",
                            "Exception in tickable update of 'broken walker' "
                            "((anonymous namespace)::FailingWalker): walker broke"));
    // Throwing doesn't cost a member its place, so both are called again.
    EXPECT_THAT(Frame(), ElementsAre("first", "failing", "last", "broken walker", "walker"))
        << "and next frame too";
}

}  // namespace
