/*
 * Checks what World does with object trees: copying them, building templates and scenes from
 * registered functions, finding objects, moving them between parents and reusing destroyed copies.
 * The component types carry the evidence, either as handles and values a copy must get right or as
 * static counters raised by OnCreate and OnDestroyed. Those counters are shared by the whole test
 * program, so a test that reads them has them set to zero first. The reuse tests run the same
 * steps with new and with reused copies of one inactive source and compare the results.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/log/trace.hpp"
#include "support/engine_fixture.hpp"

using engine::Ref;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// Holds handles into and out of its own tree.
class Linker : public engine::Component {
  public:
    Ref<SceneObject> inside;
    Ref<Transform> insideTransform;
    // Handles inside a container have to be remapped just like the plain fields above.
    std::vector<Ref<engine::Component>> links;
    Ref<SceneObject> outside;
    int setting = 0;
};

class Counter : public engine::Component {
  public:
    void OnCreate() override { ++created; }
    static inline int created = 0;
};

using SceneTest = testing_support::EngineFixture;

TEST_F(SceneTest, CopiedTreeRemapsInternalHandlesAndKeepsExternalOnes) {
    SceneObject& outsider = World().CreateObject("outsider");
    SceneObject& root = World().CreateObject("root");
    SceneObject& child = World().CreateObject("child", &root.GetTransform());
    child.GetTransform().SetLocalPosition({1, 2, 3});
    auto& linker = root.AddComponent<Linker>();
    auto& childLinker = child.AddComponent<Linker>();
    linker.inside = Ref<SceneObject>(child);
    linker.insideTransform = Ref<Transform>(child.GetTransform());
    // One handle points down to the child's component and one back at its own holder, so links in
    // both directions inside the tree are covered.
    linker.links = {Ref<engine::Component>(&childLinker), Ref<engine::Component>(&linker)};
    linker.outside = Ref<SceneObject>(outsider);
    linker.setting = 7;

    SceneObject& copy = World().Instantiate(root, Vector3(10, 0, 0), engine::math::Identity());
    auto* copyLinker = copy.GetComponent<Linker>();
    ASSERT_NE(copyLinker, nullptr);
    ASSERT_EQ(copy.GetTransform().ChildCount(), 1);
    SceneObject& copyChild = copy.GetTransform().GetChild(0)->Owner();

    EXPECT_NE(&copyChild, &child);
    EXPECT_EQ(copyLinker->inside.Get(), &copyChild);
    EXPECT_EQ(copyLinker->insideTransform.Get(), &copyChild.GetTransform());
    EXPECT_EQ(copyLinker->links[0].Get(), copyChild.GetComponent<Linker>());
    EXPECT_EQ(copyLinker->links[1].Get(), copyLinker);
    // The outsider is not in the copied tree, so it has no twin to point at and the handle stays
    // as it was.
    EXPECT_EQ(copyLinker->outside.Get(), &outsider);
    EXPECT_EQ(copyLinker->setting, 7);
    EXPECT_EQ(copyChild.Name(), "child");
    // The child keeps its local (1, 2, 3) under a copy placed at (10, 0, 0) with no turn, which
    // gives (11, 2, 3).
    EXPECT_TRUE(engine::math::Approximately(copyChild.GetTransform().Position(), {11, 2, 3}));
    // The source is untouched.
    EXPECT_EQ(linker.inside.Get(), &child);
    EXPECT_NE(copy.GetInstanceID(), root.GetInstanceID());
}

TEST_F(SceneTest, TemplatesAreBuiltOnceNeverNotifiedAndNeverFound) {
    Counter::created = 0;
    int builds = 0;
    World().RegisterTemplate("Thing", [&builds](engine::World& w) -> SceneObject& {
        ++builds;
        SceneObject& t = w.CreateObject("Thing");
        t.AddComponent<Counter>();
        w.CreateObject("part", &t.GetTransform()).AddComponent<Counter>();
        return t;
    });
    EXPECT_EQ(World().LoadTemplate("Missing"), nullptr);
    SceneObject* prefab = World().LoadTemplate("Thing");
    ASSERT_NE(prefab, nullptr);
    EXPECT_EQ(World().LoadTemplate("Thing"), prefab);
    EXPECT_EQ(builds, 1);
    // Both AddComponent calls have run by now, yet no OnCreate: a template's components are not
    // told of their creation. Those of a copy are, which makes two below, one for the root and one
    // for the part.
    EXPECT_EQ(Counter::created, 0);
    EXPECT_TRUE(World().FindAll<Counter>().empty());

    World().Instantiate(*prefab);
    EXPECT_EQ(Counter::created, 2);
    EXPECT_EQ(World().FindAll<Counter>().size(), 2u);
}

TEST_F(SceneTest, FindAllSkipsInactiveObjectsInCreationOrder) {
    SceneObject& a = World().CreateObject("a");
    SceneObject& b = World().CreateObject("b");
    SceneObject& c = World().CreateObject("c");
    auto& ca = a.AddComponent<Counter>();
    b.AddComponent<Counter>();
    auto& cc = c.AddComponent<Counter>();
    b.SetActive(false);
    EXPECT_THAT(World().FindAll<Counter>(), testing::ElementsAre(&ca, &cc));
    c.SetTag("Ground");
    EXPECT_EQ(World().FindWithTag("Ground"), &c);
    EXPECT_EQ(World().FindByName("b"), nullptr);
}

TEST_F(SceneTest, SceneLoadKeepsOnlyKeptAliveObjects) {
    World().RegisterScene("first", [](engine::World& w) {
        w.CreateObject("manager");
        w.CreateObject("level");
    });
    World().RegisterScene("second", [](engine::World& w) { w.CreateObject("level2"); });
    World().LoadScene("first");
    // Handles and not plain pointers, because level is destroyed by the next load and a Ref can
    // still be asked about it afterwards.
    Ref<SceneObject> manager(World().FindByName("manager"));
    Ref<SceneObject> level(World().FindByName("level"));
    SceneObject& child = World().CreateObject("child", &manager->GetTransform());
    World().KeepAlive(child);  // keeps its whole tree, from the root

    World().LoadScene("second");
    EXPECT_TRUE(manager);
    EXPECT_FALSE(level);
    EXPECT_NE(World().FindByName("child"), nullptr);
    EXPECT_NE(World().FindByName("level2"), nullptr);
    EXPECT_THROW(World().LoadScene("nowhere"), std::invalid_argument);
}

TEST_F(SceneTest, ReparentingWithAndWithoutKeepingTheWorldPose) {
    SceneObject& parent = World().CreateObject("parent");
    parent.GetTransform().SetPosition({5, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& a = World().CreateObject("a");
    SceneObject& b = World().CreateObject("b");
    a.GetTransform().SetPosition({1, 0, 0});
    b.GetTransform().SetPosition({1, 0, 0});

    // Keeping the world pose means that new locals are worked out: under a parent scaled by 2, a
    // needs a local scale of 0.5 to stay at 1 in the world.
    a.GetTransform().SetParent(&parent.GetTransform(), true);
    EXPECT_TRUE(engine::math::Approximately(a.GetTransform().Position(), {1, 0, 0}));
    EXPECT_NEAR(a.GetTransform().LossyScale().x, 1.0f, 1e-5f);

    b.GetTransform().SetParent(&parent.GetTransform(), false);
    // (1,0,0) scaled by 2 and turned 90 degrees about y points along -z.
    EXPECT_TRUE(engine::math::Approximately(b.GetTransform().Position(), {5, 0, -2}));
    EXPECT_TRUE(engine::math::Approximately(b.GetTransform().Forward(), {1, 0, 0}));
    // b is already below parent, so this would close a loop in the tree.
    EXPECT_THROW(parent.GetTransform().SetParent(&b.GetTransform()), std::invalid_argument);
}

}  // namespace

namespace {

// Counts its lives and carries a setting a copy may change.
class Tally : public engine::Component {
  public:
    void OnCreate() override { ++created; }
    void OnDestroyed() override { ++destroyed; }
    int setting = 3;
    std::vector<int> seen;
    static inline int created = 0;
    static inline int destroyed = 0;
};

class ReuseTest : public testing_support::EngineFixture {
  protected:
    ReuseTest() {
        Tally::created = Tally::destroyed = 0;
        source = &World().CreateObject("Spark");
        source->AddComponent<Tally>();
        SceneObject& tail = World().CreateObject("tail", &source->GetTransform());
        tail.GetTransform().SetLocalPosition({0, 1, 0});
        tail.AddComponent<Tally>();
        source->SetActive(false);  // stays out of play, as a template would
        engine::Trace::SetSink([this](const nlohmann::json& line) {
            if (line["event"] != "spawn" && line["event"] != "destroy") return;
            nlohmann::json fields = line;  // when is not what: the two runs are frames apart
            fields.erase("t");
            fields.erase("frame");
            trace.push_back(fields.dump());
        });
    }
    // The sink captures this, so it is taken out while the trace vector still lives; left in
    // place, it would write into a fixture that is gone.
    ~ReuseTest() override { engine::Trace::SetSink({}); }

    // Both ways of copying go through here with the same arguments, so the reuse flag is all that
    // differs between two runs. The source is inactive, so the copy is switched on before it is
    // handed out.
    SceneObject& Spawn(bool reuse, Vector3 at) {
        SceneObject& copy = reuse ? World().InstantiateReusing(*source, at, engine::math::Identity())
                                  : World().Instantiate(*source, at, engine::math::Identity());
        copy.SetActive(true);
        return copy;
    }

    SceneObject* source = nullptr;
    std::vector<std::string> trace;
};

// What a copy shows after its predecessor was changed and destroyed.
struct Seen {
    std::vector<std::string> trace;
    int created = 0;
    int destroyed = 0;
    int setting = 0;
    size_t seen = 0;
    int children = 0;
    Vector3 tail;
    // Compares every field, the trace lines included, and the floats with no tolerance: a reused
    // copy has to show exactly what a new one shows.
    bool operator==(const Seen&) const = default;
};

}  // namespace

TEST_F(ReuseTest, AReusedCopyIsLikeANewOneAndTheDestroyedOnesHandlesStayDead) {
    Seen seen[2];
    // The new copies come first and fill seen[0] as the reference; the reused ones fill seen[1].
    for (bool reuse : {false, true}) {
        SCOPED_TRACE(reuse ? "reusing" : "new");
        trace.clear();
        Tally::created = Tally::destroyed = 0;
        SceneObject& first = Spawn(reuse, {1, 0, 0});
        Ref<SceneObject> firstRef(first);
        Ref<Tally> firstTally(first.GetComponent<Tally>());
        // The first copy is spoilt in a plain value, a vector and a child's pose. Each would show
        // in the second copy if reuse left it in place: setting 99 instead of 3, seen with 40
        // entries, the tail at (2, 5, 0).
        first.GetComponent<Tally>()->setting = 99;
        first.GetComponent<Tally>()->seen.assign(40, 1);
        first.GetTransform().GetChild(0)->SetLocalPosition({0, 5, 0});
        // Only the address is kept, to be compared later; first must not be used once it has been
        // destroyed.
        const void* firstMemory = &first;
        World().Destroy(first);
        RunFrames(1);

        SceneObject& second = Spawn(reuse, {2, 0, 0});
        // With reuse, a live object now sits at the very address these handles were made for. They
        // must stay dead all the same, and the new object has to carry another serial than the old
        // handle.
        EXPECT_FALSE(firstRef);
        EXPECT_FALSE(firstTally);
        EXPECT_NE(second.GetInstanceID(), firstRef.GetHandle().serial);
        if (reuse) {
            EXPECT_EQ(static_cast<const void*>(&second), firstMemory);
        }
        auto& tally = *second.GetComponent<Tally>();
        // Filled by position, so the order has to follow the fields of Seen. It is taken before
        // second is destroyed, so that end is in neither of the two results.
        seen[reuse] = {trace,
                       Tally::created,
                       Tally::destroyed,
                       tally.setting,
                       tally.seen.size(),
                       second.GetTransform().ChildCount(),
                       second.GetTransform().GetChild(0)->Position()};
        World().DestroyNow(second);
    }
    EXPECT_EQ(seen[1], seen[0]);
    // Two copies with two Tally components each: a component that is built in again gets its
    // OnCreate again.
    EXPECT_EQ(seen[0].created, 4);
    EXPECT_EQ(seen[0].setting, 3);
    EXPECT_TRUE(engine::math::Approximately(seen[0].tail, {2, 1, 0}));
}

// Each case changes the make-up of a copy, not just its values, before destroying it. The next
// copy must match the source all the same, with one Tally on the root and one child, tail, with
// one Tally. After "component added", for example, a root reused as it was would carry two.
TEST_F(ReuseTest, ACopyChangedInShapeIsNotBuiltIn) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> change;
    };
    const Case cases[] = {
        {"component added", [](SceneObject& o) { o.AddComponent<Tally>(); }},
        {"component removed", [this](SceneObject& o) { World().DestroyNow(*o.GetComponent<Tally>()); }},
        {"child destroyed",
         [this](SceneObject& o) { World().DestroyNow(o.GetTransform().GetChild(0)->Owner()); }},
        {"child added", [this](SceneObject& o) { World().CreateObject("extra", &o.GetTransform()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& first = Spawn(true, {1, 0, 0});
        c.change(first);
        World().Destroy(first);
        RunFrames(1);
        SceneObject& second = Spawn(true, {2, 0, 0});
        EXPECT_EQ(second.GetComponents<Tally>().size(), 1u);
        ASSERT_EQ(second.GetTransform().ChildCount(), 1);
        EXPECT_EQ(second.GetTransform().GetChild(0)->Owner().Name(), "tail");
        EXPECT_EQ(second.GetTransform().GetChild(0)->Owner().GetComponents<Tally>().size(), 1u);
        // Destroyed unchanged, it is built in again.
        const void* memory = &second;
        World().Destroy(second);
        RunFrames(1);
        SceneObject& third = Spawn(true, {3, 0, 0});
        EXPECT_EQ(static_cast<const void*>(&third), memory);
        World().Destroy(third);
        RunFrames(1);
    }
}
