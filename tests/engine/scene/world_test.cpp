/*
 * Runs small worlds for a set number of frames and checks which world is current, the order
 * systems and components are called in, what a pause stops, cached activity and lookup by class.
 * Many tests put probe components or systems into the fixture's world, step it with RunFrames and
 * read what the probes stored. Call order is checked through one journal of strings, which the
 * WorldSystemsTest fixture owns and the probes reach through a file-wide pointer. Timing checks
 * rest on exact frame lengths, so a changed length or frame count changes the expected numbers
 * too.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/time.hpp"
#include "support/engine_fixture.hpp"

using engine::Component;
using engine::Ref;
using engine::SceneObject;
using engine::SystemPlace;
using engine::Transform;
using testing::ElementsAre;

namespace {

using WorldTest = testing_support::EngineFixture;

// Notes which world is current, and the time, when its frame runs.
class Witness : public Component {
  public:
    void OnFrame() override {
        seen = &engine::World::Current();
        time = engine::Time::GameTime();
    }
    // Compared by address only. It stays null, and time stays -1, until a frame has run, so a
    // missed frame cannot pass for one at time 0.
    engine::World* seen = nullptr;
    double time = -1;
};

// The fixture's own world is alive throughout as a third one. Once both others are dead, the
// current world must be that one again, not the older world that died first.
TEST_F(WorldTest, CurrentIsTheNewestLiveWorldWhicheverDiesFirst) {
    auto older = std::make_unique<engine::World>();
    auto newer = std::make_unique<engine::World>();
    EXPECT_EQ(&engine::World::Current(), newer.get());
    older.reset();
    EXPECT_EQ(&engine::World::Current(), newer.get());
    newer.reset();
    EXPECT_EQ(&engine::World::Current(), &World());
}

TEST_F(WorldTest, AnOlderWorldsObjectsWorkWhileANewerOneLives) {
    SceneObject& here = World().CreateObject("here");
    Ref<SceneObject> ref(here);
    auto& witness = here.AddComponent<Witness>();
    Ref<Witness> witnessRef(witness);

    auto newer = std::make_unique<engine::World>();
    SceneObject& there = newer->CreateObject("there");
    Ref<SceneObject> thereRef(there);
    EXPECT_TRUE(ref);
    EXPECT_EQ(witnessRef.Get(), &witness);
    EXPECT_TRUE(thereRef);

    // Components and frames belong to their object's world, not to the newest one.
    auto& late = here.AddComponent<Witness>();
    EXPECT_THAT(World().FindAll<Witness>(), ElementsAre(&witness, &late));
    EXPECT_TRUE(newer->FindAll<Witness>().empty());
    // Steps the fixture's world, which is not the newest. It must be current while its own frame
    // runs, or the witness would see newer and read its clock; afterwards newer is current again.
    RunFrames(2);
    EXPECT_EQ(witness.seen, &World());
    EXPECT_DOUBLE_EQ(witness.time, 2 * kDt);
    EXPECT_EQ(&engine::World::Current(), newer.get());

    World().DestroyNow(here);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(witnessRef);
    newer.reset();
    EXPECT_FALSE(thereRef);  // its world is gone
}

// Points at the journal of the running WorldSystemsTest and is null outside it. PlacedSystem and
// Noter write through it without a null check, so they can be used only in tests of that fixture.
std::vector<std::string>* systemJournal = nullptr;

// Systems are looked up by type, so each place gets a class of its own for GetSystem to tell them
// apart.
template <SystemPlace P>
class PlacedSystem : public engine::WorldSystem {
  public:
    static constexpr SystemPlace kPlace = P;
    explicit PlacedSystem(std::string name = "unnamed") : name(std::move(name)) {}
    void ReadInput(engine::World& world) override {
        Note("input");
        // The hook is moved out before it is called, so it runs once and may set onInput again
        // without destroying the function being run. The note comes first, so whatever the hook
        // sets off lands after this system's input entry.
        if (onInput) std::exchange(onInput, nullptr)(world);
    }
    void PhysicsStep(engine::World&, float) override { Note("step"); }
    void Advance(engine::World&, float) override { Note("advance"); }
    void AdvancePaused(engine::World&, float) override { Note("paused"); }
    void Draw(engine::World&) override { Note("draw"); }
    void OnApplicationPause(engine::World&, bool paused) override { Note(paused ? "pause" : "resume"); }
    std::function<void(engine::World&)> onInput;

  private:
    void Note(const char* step) { systemJournal->push_back(name + ":" + step); }
    std::string name;
};
using Script = PlacedSystem<SystemPlace::Script>;
using Input = PlacedSystem<SystemPlace::Input>;
using Physics = PlacedSystem<SystemPlace::Physics>;
using Renderer = PlacedSystem<SystemPlace::Renderer>;

class WorldSystemsTest : public WorldTest {
  protected:
    WorldSystemsTest() { systemJournal = &journal; }
    // The base fixture, and the world in it, is destroyed after this body, so nothing may be noted
    // from here on.
    ~WorldSystemsTest() override { systemJournal = nullptr; }
    std::vector<std::string> journal;
};

TEST_F(WorldSystemsTest, SystemsRunByTheirPlaceWhateverOrderTheyCameIn) {
    auto& renderer = World().AddSystem<Renderer>("renderer");
    auto& physics = World().AddSystem<Physics>("physics");
    auto& input = World().AddSystem<Input>("input");
    auto& script = World().AddSystem<Script>("script");
    EXPECT_EQ(World().GetSystem<Renderer>(), &renderer);
    EXPECT_EQ(World().GetSystem<Physics>(), &physics);
    EXPECT_EQ(World().GetSystem<Input>(), &input);
    EXPECT_EQ(&World().GetOrAddSystem<Script>(), &script);

    // A frame exactly one fixed step long gives one physics step, so each phase appears once per
    // system. All systems finish a phase before the next one begins.
    RunFrames(1, World().Clock().fixedDeltaTime);
    EXPECT_THAT(journal, ElementsAre("script:input", "input:input", "physics:input", "renderer:input",
                                     "script:step", "input:step", "physics:step", "renderer:step",
                                     "script:advance", "input:advance", "physics:advance", "renderer:advance",
                                     "script:draw", "input:draw", "physics:draw", "renderer:draw"));
}

// Both systems are added while the input phase stands at Input. Script's place is already past, so
// it misses input and starts with advance; Renderer's is still ahead, so it reads input in the
// same frame.
TEST_F(WorldSystemsTest, ASystemAddedDuringAStepJoinsItWhenItsPlaceIsStillToCome) {
    auto& input = World().AddSystem<Input>("input");
    input.onInput = [](engine::World& w) {
        w.AddSystem<Script>("script");
        w.AddSystem<Renderer>("renderer");
    };
    // A frame of no length pays for no physics step, hence no step entries in the journal.
    RunFrames(1, 0);
    EXPECT_THAT(journal, ElementsAre("input:input", "renderer:input", "script:advance", "input:advance",
                                     "renderer:advance", "script:draw", "input:draw", "renderer:draw"));
    EXPECT_EQ(World().GetSystem<Physics>(), nullptr);
}

// Notes the time and delta each physics step and frame reads, and starts a routine in the first
// step it sees.
class StepClock : public Component {
  public:
    void OnPhysicsStep() override {
        steps.push_back({engine::Time::GameTime(), engine::Time::DeltaTime()});
        if (steps.size() == 1) StartRoutine(Wake());
    }
    void OnFrame() override { frames.push_back({engine::Time::GameTime(), engine::Time::DeltaTime()}); }
    engine::Routine Wake() {
        co_await engine::WaitForSeconds{0.045f};
        wokeAt = engine::Time::GameTime();
    }
    std::vector<std::pair<double, float>> steps;
    std::vector<std::pair<double, float>> frames;
    double wokeAt = -1;
};

TEST_F(WorldTest, EachPhysicsStepReadsItsOwnTimeAndTheFixedDelta) {
    auto& clock = World().CreateObject("clock").AddComponent<StepClock>();
    // Two fixed steps of 1/60 s to a frame, so a step that read the frame's time or delta would
    // give other numbers.
    const float frame = 1.0f / 30.0f;
    const double step = World().Clock().fixedDeltaTime;
    RunFrames(3, frame);
    // The first frame's two steps come before the component's first frame.
    ASSERT_EQ(clock.steps.size(), 4u);
    for (size_t i = 0; i < clock.steps.size(); ++i) {
        // Entry 0 is the third step of the run, at 3/60 s, because the first two went by unseen;
        // entry 3 is the sixth, at 6/60 s.
        EXPECT_NEAR(clock.steps[i].first, step * static_cast<double>(i + 3), 1e-6) << i;
        EXPECT_FLOAT_EQ(clock.steps[i].second, static_cast<float>(step)) << i;
    }
    ASSERT_EQ(clock.frames.size(), 3u);
    EXPECT_NEAR(clock.frames.back().first, 3 * frame, 1e-6);
    EXPECT_FLOAT_EQ(clock.frames.back().second, frame);
    // Waited from its step (3/60 s), not from its frame (4/60 s): due at 0.095 s, so woken in the
    // frame at 0.1 s rather than the one after.
    EXPECT_NEAR(clock.wokeAt, 3 * frame, 1e-6);
}

// Notes each notification in the systems' journal.
class Noter : public Component {
  public:
    void OnFirstFrame() override { systemJournal->push_back("c:first"); }
    void OnPhysicsStep() override { systemJournal->push_back("c:step"); }
    void OnFrame() override { systemJournal->push_back("c:frame"); }
    void OnLateFrame() override { systemJournal->push_back("c:late"); }
};

TEST_F(WorldSystemsTest, APausedFrameReadsInputAndDrawsWhileNothingElseRunsAndGameTimeHolds) {
    World().AddSystem<Script>("script");
    World().AddSystem<Renderer>("renderer");
    World().CreateObject("c").AddComponent<Noter>();
    const float step = World().Clock().fixedDeltaTime;
    World().SetApplicationPaused(true);
    RunFrames(2, step);
    EXPECT_THAT(journal, ElementsAre("script:pause", "renderer:pause", "script:input", "renderer:input",
                                     "script:paused", "renderer:paused", "script:draw", "renderer:draw",
                                     "script:input", "renderer:input", "script:paused", "renderer:paused",
                                     "script:draw", "renderer:draw"));
    EXPECT_EQ(World().Clock().gameTime, 0);
    EXPECT_EQ(World().Clock().frameCount, 2u);
    EXPECT_DOUBLE_EQ(World().Clock().realTime, 2 * step);

    journal.clear();
    World().SetApplicationPaused(false);
    // The component was made before the pause but has had no frame yet, so its first-frame call
    // comes only now. The physics step runs ahead of that call, which is why the journal has no
    // c:step.
    RunFrames(1, step);
    EXPECT_THAT(journal, ElementsAre("script:resume", "renderer:resume", "script:input", "renderer:input",
                                     "script:step", "renderer:step", "c:first", "c:frame", "script:advance",
                                     "renderer:advance", "c:late", "script:draw", "renderer:draw"));
    EXPECT_DOUBLE_EQ(World().Clock().gameTime, step);
}

// Input is read before the frame settles whether game time moves, so a change made there already
// rules the rest of the same frame.
TEST_F(WorldSystemsTest, APauseOrResumeMadeWhileInputIsReadHoldsForThatWholeFrame) {
    auto& script = World().AddSystem<Script>("script");
    World().CreateObject("c").AddComponent<Noter>();
    const float step = World().Clock().fixedDeltaTime;
    RunFrames(1, step);
    script.onInput = [](engine::World& w) { w.SetApplicationPaused(true); };
    journal.clear();
    RunFrames(1, step);
    EXPECT_THAT(journal, ElementsAre("script:input", "script:pause", "script:paused", "script:draw"));
    EXPECT_DOUBLE_EQ(World().Clock().gameTime, step) << "the pausing frame took no time";
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0);

    script.onInput = [](engine::World& w) { w.SetApplicationPaused(false); };
    journal.clear();
    RunFrames(1, step);
    EXPECT_THAT(journal, ElementsAre("script:input", "script:resume", "c:step", "script:step", "c:frame",
                                     "script:advance", "c:late", "script:draw"));
    EXPECT_DOUBLE_EQ(World().Clock().gameTime, 2 * step) << "the resuming frame took its time";
}

// Counts its physics steps and wakes from a wait it starts at creation.
class Sleeper : public Component {
  public:
    void OnCreate() override { StartRoutine(Sleep()); }
    void OnPhysicsStep() override { ++steps; }
    engine::Routine Sleep() {
        co_await engine::WaitForSeconds{0.1f};
        wokeAt = engine::Time::GameTime();
        wokeInFrame = engine::Time::FrameCount();
    }
    int steps = 0;
    double wokeAt = -1;
    uint64_t wokeInFrame = 0;
};

TEST_F(WorldTest, AResumeGoesOnWhereThePauseStopped) {
    auto& sleeper = World().CreateObject("s").AddComponent<Sleeper>();
    const float step = World().Clock().fixedDeltaTime;
    RunFrames(3, step);
    const int stepsBefore = sleeper.steps;
    World().SetApplicationPaused(true);
    // 50 frames are about 0.83 s of real time, far beyond the 0.1 s wait, so a wait that followed
    // real time would end here.
    RunFrames(50, step);
    EXPECT_EQ(sleeper.steps, stepsBefore);
    EXPECT_EQ(sleeper.wokeAt, -1) << "a wait does not run out in a pause";
    World().SetApplicationPaused(false);
    RunFrames(2, step);
    EXPECT_EQ(sleeper.wokeAt, -1);
    RunFrames(1, step);
    // At six frames of game time, 56 frames in: the pause took none of the wait.
    EXPECT_NEAR(sleeper.wokeAt, 6 * step, 1e-6);
    EXPECT_EQ(sleeper.wokeInFrame, 56u);
    // One step for each frame since the resume: the 50 paused frames are not made up for
    // afterwards.
    EXPECT_EQ(sleeper.steps, stepsBefore + 3);
}

// Every live object's cached activity against a walk up its parents.
void ExpectActivityMatchesTheTree(engine::World& world) {
    std::vector<SceneObject*> all;
    std::function<void(SceneObject&)> collect = [&](SceneObject& o) {
        all.push_back(&o);
        for (Transform* child : o.GetTransform().Children()) collect(child->Owner());
    };
    for (SceneObject* root : world.RootObjects()) collect(*root);
    for (SceneObject* o : all) {
        bool active = true;
        // Starts at the object itself and ends past the root, whose parent is null. One
        // switched-off ancestor makes the object inactive whatever its own flag says.
        for (const Transform* t = &o->GetTransform(); t; t = t->Parent())
            active = active && t->Owner().ActiveSelf();
        EXPECT_EQ(o->ActiveInHierarchy(), active) << o->Name();
    }
}

TEST_F(WorldTest, ActivityFollowsEveryChangeOfTheTree) {
    SceneObject& root = World().CreateObject("root");
    SceneObject& middle = World().CreateObject("middle", &root.GetTransform());
    SceneObject& leaf = World().CreateObject("leaf", &middle.GetTransform());
    SceneObject& other = World().CreateObject("other");
    struct Step {
        const char* what;
        std::function<void()> run;
    };
    // Each step works on the tree the earlier ones left, so their order matters: leaf moves from
    // under the inactive root to the active other and back, and both copies are taken from objects
    // that are off at that moment. Once middle is destroyed, no later step may touch it.
    const std::vector<Step> steps = {
        {"root off", [&] { root.SetActive(false); }},
        {"leaf moved out", [&] { leaf.GetTransform().SetParent(&other.GetTransform()); }},
        {"leaf moved back", [&] { leaf.GetTransform().SetParent(&middle.GetTransform()); }},
        {"copy of an inactive tree", [&] { World().Instantiate(root); }},
        {"root on, middle off",
         [&] {
             root.SetActive(true);
             middle.SetActive(false);
         }},
        {"copy of a middle", [&] { World().Instantiate(middle, &other.GetTransform()); }},
        {"child made under the inactive middle",
         [&] { World().CreateObject("new", &middle.GetTransform()); }},
        {"other off with its copies", [&] { other.SetActive(false); }},
        {"middle destroyed", [&] { World().DestroyNow(middle); }},
        {"other under root, on",
         [&] {
             other.GetTransform().SetParent(&root.GetTransform());
             other.SetActive(true);
         }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        ExpectActivityMatchesTheTree(World());
    }
}

// Added as a component itself as well as being the base of the other two, so a search for it has
// to merge three classes into one order.
class Shape : public Component {};
class Round : public Shape {};
class Square : public Shape {};

TEST_F(WorldTest, FindingByABaseClassKeepsCreationOrderAcrossClasses) {
    SceneObject& a = World().CreateObject("a");
    auto& round1 = a.AddComponent<Round>();
    // Asked before any square exists: squares made later are found all the same.
    EXPECT_THAT(World().FindAll<Shape>(), ElementsAre(&round1));
    auto& square1 = a.AddComponent<Square>();
    auto& shape = a.AddComponent<Shape>();
    auto& round2 = a.AddComponent<Round>();
    EXPECT_THAT(World().FindAll<Shape>(), ElementsAre(&round1, &square1, &shape, &round2));
    EXPECT_THAT(World().FindAll<Round>(), ElementsAre(&round1, &round2));
    EXPECT_EQ(World().FindFirst<Square>(), &square1);
    EXPECT_EQ(World().FindFirst<Shape>([&](const Shape& s) { return &s != &round1; }), &square1);

    // Once every square is gone and released, a new one is still found.
    World().DestroyNow(square1);
    RunFrames(1);
    EXPECT_THAT(World().FindAll<Shape>(), ElementsAre(&round1, &shape, &round2));
    auto& square2 = World().CreateObject("b").AddComponent<Square>();
    // The new square takes the last place, not the one the first square left, though it sits on
    // another object.
    EXPECT_THAT(World().FindAll<Shape>(), ElementsAre(&round1, &shape, &round2, &square2));
}

TEST_F(WorldTest, WhatIsOnItsWayOutIsNotFoundButWhatLeavesItIs) {
    SceneObject& parent = World().CreateObject("parent");
    SceneObject& child = World().CreateObject("child", &parent.GetTransform());
    auto& inChild = child.AddComponent<Round>();
    parent.AddComponent<Round>();
    // Destroy leaves the objects in place until a frame runs, but searches skip them at once: the
    // parent's round, and the child's too because its parent is on the way out.
    World().Destroy(parent);
    EXPECT_TRUE(World().FindAll<Round>().empty());
    // Moved to the root before the frame that carries out the destruction, the child is no longer
    // under a dying parent, so it is found again and outlives that frame.
    child.GetTransform().SetParent(nullptr);
    EXPECT_THAT(World().FindAll<Round>(), ElementsAre(&inChild));
    RunFrames(1);
    EXPECT_THAT(World().FindAll<Round>(), ElementsAre(&inChild));
}

}  // namespace
