/*
 * Checks the notifications a component receives and their order, from creation through frames and
 * physics steps to destruction, and what happens when a handler throws or changes its own object.
 * Recorder writes one line per notification through the global journal, which LifecycleTest points
 * at its notes vector; tests clear notes, act, and compare the lines. Some notifications arrive
 * inside the call that causes them, others in the next RunFrames, so where a test clears notes
 * matters. Meddler, and routines that stop their own host, try changes made in the middle of
 * teardown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.hpp"

using engine::Component;
using engine::Ref;
using engine::SceneObject;
using testing::ElementsAre;

namespace {

// A global, since Recorder is given no path to the fixture. It is set just for the life of a
// LifecycleTest, and Note uses it without a null check.
std::vector<std::string>* journal = nullptr;

// Writes every notification it receives, prefixed with its label.
class Recorder : public Component {
  public:
    explicit Recorder(std::string label = "r", int order = 0) : label(std::move(label)), order(order) {}
    // Lower values run first; equal ones fall back to creation order.
    int ExecutionOrder() const override { return order; }
    void OnCreate() override { Note("create"); }
    void OnEnabled() override { Note("enable"); }
    void OnDisabled() override { Note("disable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnLateFrame() override { Note("late"); }
    void OnPhysicsStep() override { Note("step"); }
    void OnDestroyed() override { Note("destroy"); }
    void OnApplicationPause(bool p) override { Note(p ? "pause" : "resume"); }
    void OnQuit() override { Note("quit"); }

    std::string label;
    int order;

  private:
    void Note(const char* what) { journal->push_back(label + ":" + what); }
};

class LifecycleTest : public testing_support::EngineFixture {
  protected:
    LifecycleTest() { journal = &notes; }
    ~LifecycleTest() override { journal = nullptr; }
    std::vector<std::string> notes;
};

TEST_F(LifecycleTest, NotificationsComeInFrameOrder) {
    SceneObject& obj = World().CreateObject("a");
    obj.AddComponent<Recorder>();
    // An active object's component is created and enabled within AddComponent, before any frame.
    EXPECT_THAT(notes, ElementsAre("r:create", "r:enable"));
    notes.clear();

    // dt equal to the fixed step: exactly one physics step per frame.
    RunFrames(1, World().Clock().fixedDeltaTime);
    // The first physics step comes before the component's first frame, so it is skipped.
    EXPECT_THAT(notes, ElementsAre("r:first", "r:frame", "r:late"));
    notes.clear();
    RunFrames(1, World().Clock().fixedDeltaTime);
    EXPECT_THAT(notes, ElementsAre("r:step", "r:frame", "r:late"));
    notes.clear();

    World().SetApplicationPaused(true);
    World().SetApplicationPaused(false);
    World().Quit();
    // Destroy waits for the end of the frame, so none of its lines appear in the next check, and
    // the object still gets a full frame before disable and destroy.
    World().Destroy(obj);
    EXPECT_THAT(notes, ElementsAre("r:pause", "r:resume", "r:quit"));
    notes.clear();
    RunFrames(1, World().Clock().fixedDeltaTime);
    EXPECT_THAT(notes, ElementsAre("r:step", "r:frame", "r:late", "r:disable", "r:destroy"));
}

TEST_F(LifecycleTest, ExecutionOrderThenCreationOrder) {
    SceneObject& obj = World().CreateObject("a");
    obj.AddComponent<Recorder>("b", 0);
    obj.AddComponent<Recorder>("early", -10);
    obj.AddComponent<Recorder>("c", 0);
    obj.AddComponent<Recorder>("late", 5);
    // Uses up the creation and first-frame lines, so that the next frame holds just the repeating
    // ones.
    RunFrames(1);
    notes.clear();
    RunFrames(1, 0.001f);  // too short for a physics step
    // early (-10) runs first though added second, and b precedes c because both are 0 and b was
    // added first; the frame pass ends before the late pass begins.
    EXPECT_THAT(notes, ElementsAre("early:frame", "b:frame", "c:frame", "late:frame", "early:late", "b:late",
                                   "c:late", "late:late"));
}

TEST_F(LifecycleTest, SceneLoadCreatesInExecutionOrderBeforeAnyoneIsEnabled) {
    World().RegisterScene("s", [](engine::World& w) {
        w.CreateObject("x").AddComponent<Recorder>("plain", 0);
        w.CreateObject("y").AddComponent<Recorder>("manager", -4997);
    });
    World().LoadScene("s");
    // The load sorts by execution order, -4997 before 0, against the order of adding, and enables
    // each component before the next one is created.
    EXPECT_THAT(notes, ElementsAre("manager:create", "manager:enable", "plain:create", "plain:enable"));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivation) {
    SceneObject& obj = World().CreateObject("a");
    obj.SetActive(false);
    // On an inactive object the component stays silent; creation is put off until SetActive(true).
    auto& r = obj.AddComponent<Recorder>();
    EXPECT_TRUE(notes.empty());
    RunFrames(2);
    EXPECT_TRUE(notes.empty());
    obj.SetActive(true);
    RunFrames(1, 0.001f);
    EXPECT_THAT(notes, ElementsAre("r:create", "r:enable", "r:first", "r:frame", "r:late"));
    notes.clear();
    r.SetEnabled(false);
    r.SetEnabled(true);
    obj.SetActive(false);
    // Create does not come back: it happens once, while enable and disable follow each switch.
    EXPECT_THAT(notes, ElementsAre("r:disable", "r:enable", "r:disable"));
}

TEST_F(LifecycleTest, ChildDeactivatedWithParent) {
    SceneObject& parent = World().CreateObject("p");
    SceneObject& child = World().CreateObject("c", &parent.GetTransform());
    child.AddComponent<Recorder>("child");
    notes.clear();
    parent.SetActive(false);
    // ActiveSelf is the object's own switch and stays on; ActiveInHierarchy also takes in the
    // parents.
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_THAT(notes, ElementsAre("child:disable"));
}

TEST_F(LifecycleTest, AliveTestAfterEachKindOfDestroy) {
    SceneObject& a = World().CreateObject("deferred");
    SceneObject& b = World().CreateObject("now");
    SceneObject& c = World().CreateObject("delayed");
    SceneObject& child = World().CreateObject("child", &b.GetTransform());
    Ref<SceneObject> ra(a), rb(b), rc(c), rchild(child);
    Ref<Recorder> component(a.AddComponent<Recorder>());

    World().Destroy(a);
    EXPECT_TRUE(ra) << "a deferred destroy waits for the end of the frame";
    World().DestroyNow(b);
    EXPECT_FALSE(rb);
    EXPECT_FALSE(rchild) << "children go with their parent";
    // Falls due at 0.1 s of game time: alive after one frame and after four (0.08 s), gone after
    // the fifth.
    World().Destroy(c, 0.1f);
    RunFrames(1);
    EXPECT_FALSE(ra);
    EXPECT_FALSE(component);
    EXPECT_TRUE(rc);
    RunFrames(3);
    EXPECT_TRUE(rc);  // 0.08 s
    RunFrames(1);
    EXPECT_FALSE(rc);  // 0.1 s
    // A dead handle throws on use rather than yielding a dangling reference.
    EXPECT_THROW(rc->Name(), engine::MissingReference);
    EXPECT_EQ(World().ObjectCount(), 0);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    SceneObject& a = World().CreateObject("a");
    auto& r = a.AddComponent<Recorder>();
    notes.clear();
    World().DestroyNow(r);
    EXPECT_THAT(notes, ElementsAre("r:disable", "r:destroy"));
    EXPECT_EQ(a.GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(Ref<SceneObject>(a));
}

class Thrower : public Component {
  public:
    void OnFrame() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ErrorBoundaryLogsAndTheFrameGoesOn) {
    SceneObject& obj = World().CreateObject("Faulty");
    obj.AddComponent<Thrower>();
    obj.AddComponent<Recorder>();
    // The Thrower is not switched off by its exception: two frames give two errors, and the
    // Recorder added after it still gets both frames.
    RunFrames(2, 0.001f);
    const auto errors = log.Messages(engine::LogLevel::Error);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], testing::HasSubstr("'Faulty'"));
    EXPECT_THAT(errors[0], testing::HasSubstr("Thrower"));
    EXPECT_THAT(errors[0], testing::HasSubstr("frame"));
    EXPECT_THAT(errors[0], testing::HasSubstr("boom"));
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "r:frame"), 2);
}

}  // namespace

namespace {

class Filler : public Component {};

// Changes its own object while that object is being torn down or switched off.
class Meddler : public Component {
  public:
    enum class Act { DestroySibling, AddSibling, AddChild };
    Act onDestroy = Act::DestroySibling;
    void OnDisabled() override {
        // GetComponent gives null when there is no Filler, so the first switch-off skips the
        // destroy and goes on to the add.
        if (Filler* f = Owner().GetComponent<Filler>()) engine::World::Current().DestroyNow(*f);
        Owner().AddComponent<Recorder>("added");
    }
    void OnDestroyed() override {
        engine::World& w = engine::World::Current();
        switch (onDestroy) {
            case Act::DestroySibling:
                // Dereferenced unchecked: the object must still have a Recorder when this runs.
                w.DestroyNow(*Owner().GetComponent<Recorder>());
                break;
            case Act::AddSibling:
                Owner().AddComponent<Filler>();
                break;
            case Act::AddChild:
                w.CreateObject("late", &GetTransform());
                break;
        }
    }
};

TEST_F(LifecycleTest, HandlersThatChangeTheirObjectDuringTeardownDoNotBreakIt) {
    for (Meddler::Act act :
         {Meddler::Act::DestroySibling, Meddler::Act::AddSibling, Meddler::Act::AddChild}) {
        notes.clear();
        log.Clear();
        SceneObject& obj = World().CreateObject("victim");
        auto& meddler = obj.AddComponent<Meddler>();
        meddler.onDestroy = act;
        obj.AddComponent<Recorder>("after");
        // Deactivating first: OnDisabled destroys nothing (no Filler) and adds a Recorder.
        obj.SetActive(false);
        obj.SetActive(true);
        obj.AddComponent<Filler>();
        // Disabling comes first: the Filler goes and the new Recorder is refused (error 1). Then
        // OnDestroyed either destroys a Recorder or has its own addition refused (error 2).
        World().DestroyNow(obj);
        RunFrames(1);
        // Even with a Recorder destroyed by hand during the teardown, the teardown must not notify
        // it a second time.
        EXPECT_EQ(std::count(notes.begin(), notes.end(), "after:destroy"), 1) << static_cast<int>(act);
        EXPECT_EQ(World().ObjectCount(), 0);
        // Adding to an object on its way out is refused and logged, not done: OnDisabled always
        // tries, OnDestroyed in two of the three cases.
        const auto errors = log.Messages(engine::LogLevel::Error);
        EXPECT_EQ(errors.size(), act == Meddler::Act::DestroySibling ? 1u : 2u);
        for (const std::string& e : errors) EXPECT_THAT(e, testing::HasSubstr("while it is destroyed"));
    }
}

TEST_F(LifecycleTest, RoutineThatSwitchesOffItsObjectBeforeItsFirstWaitStops) {
    int ticks = 0;
    SceneObject& obj = World().CreateObject("host");
    auto& host = obj.AddComponent<Filler>();
    auto routine = [&]() -> engine::Routine {
        // StartRoutine runs this line before it returns, so the owner is inactive by the first
        // wait and the caller gets an empty job.
        obj.SetActive(false);
        for (;;) {
            co_await engine::WaitForSeconds{0.02f};
            ++ticks;
        }
    };
    EXPECT_FALSE(host.StartRoutine(routine()));
    RunFrames(5);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(World().Routines().RunningCount(), 0);

    // Disabling the component alone, on the other hand, leaves it running.
    obj.SetActive(true);
    auto disabling = [&]() -> engine::Routine {
        host.SetEnabled(false);
        for (;;) {
            co_await engine::WaitForSeconds{0.02f};
            ++ticks;
        }
    };
    EXPECT_TRUE(host.StartRoutine(disabling()));
    RunFrames(3);
    EXPECT_EQ(ticks, 3);
}

TEST_F(LifecycleTest, ParentStoppedByAChildThatEndsAtOnceDoesNotGoOn) {
    bool after = false;
    SceneObject& obj = World().CreateObject("host");
    auto& host = obj.AddComponent<Filler>();
    auto child = [&]() -> engine::Routine {
        // The child stops its own waiting parent and then ends without suspending. A child that
        // ends at once normally lets the parent go straight on, so the stop has to be noticed
        // first.
        World().DestroyNow(obj);
        co_return;
    };
    auto parent = [&]() -> engine::Routine {
        co_await engine::WaitForSeconds{0.02f};
        co_await child();
        after = true;
    };
    host.StartRoutine(parent());
    RunFrames(3);
    EXPECT_FALSE(after);
    EXPECT_EQ(World().Routines().RunningCount(), 0);
}

}  // namespace
