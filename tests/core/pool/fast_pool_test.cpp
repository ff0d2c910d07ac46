/*
 * Exercises object pools inside an engine world: released copies of a template are parked inactive
 * up to a capacity, and cleared later at once or over several frames. The pools are created and
 * found through static calls that need a live manager component, so the fixture adds one before a
 * test body runs. Results are read from outside, through references that turn empty when their
 * object dies, through object counts and through the manager's map. Components report their
 * notifications through a file-wide journal pointer, which is valid only while a fixture exists.
 */
#include "core/pool/fast_pool.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/pool/fast_pool_manager.hpp"
#include "core/pool/i_fast_pool_item.hpp"
#include "engine/scene/messages.hpp"
#include "support/engine_fixture.hpp"

using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;
using Tallfern::Core::Runtime::Pool::FastPool;
using Tallfern::Core::Runtime::Pool::FastPoolManager;
using Tallfern::Core::Runtime::Pool::IFastPoolItem;
using Tallfern::Core::Runtime::Pool::PoolItemNotificationType;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// Null outside a PoolTest. The components write through it without a check, so they may be told
// only while the fixture lives.
std::vector<std::string>* journal = nullptr;

// Records the active flag at the moment of the call, which shows whether the object was told
// before or after its deactivation.
std::string Describe(const SceneObject& o) {
    return o.Name() + (o.ActiveSelf() ? " active" : " inactive");
}

// Told through the interface.
class Shell : public engine::Component, public IFastPoolItem {
  public:
    void OnFastDestroy() override { journal->push_back("interface " + Describe(Owner())); }
};

// Told by name.
class Casing : public engine::Component {
  public:
    void OnFastDestroy() { journal->push_back("message " + Describe(Owner())); }
};
// Registration happens while static objects are initialised, before the tests run. The comma
// expression gives the call a value to initialise a variable with.
[[maybe_unused]] const bool casingAnswers =
    (engine::RegisterMessage<Casing>("OnFastDestroy", &Casing::OnFastDestroy), true);

// Answers by name and fails.
class Faulty : public engine::Component {
  public:
    void OnFastDestroy() { throw std::runtime_error("jammed"); }
};
[[maybe_unused]] const bool faultyAnswers =
    (engine::RegisterMessage<Faulty>("OnFastDestroy", &Faulty::OnFastDestroy), true);

class PoolTest : public testing_support::EngineFixture {
  protected:
    // The manager is added here because FastPoolManager's static functions work on the current
    // instance and throw without one.
    PoolTest() {
        journal = &notes;
        managerObject = &World().CreateObject("Pools");
        managerObject->GetTransform().SetPosition({10, 0, 0});
        manager = &managerObject->AddComponent<FastPoolManager>();
        bullet = &Template("Bullet");
    }
    // The vector behind the pointer dies right after this body, before the base fixture is torn
    // down, so the pointer must not outlive it.
    ~PoolTest() override { journal = nullptr; }

    // Makes an ordinary active object in the world, so it counts among the roots and in
    // ObjectCount. It carries both kinds of receiver, and the prefix of a note tells which way the
    // pool took.
    SceneObject& Template(const std::string& name) {
        SceneObject& t = World().CreateObject(name);
        t.GetTransform().SetPosition({3, 4, 5});
        t.AddComponent<Shell>();
        t.AddComponent<Casing>();
        return t;
    }
    // Live, active copies of `source`.
    std::vector<Ref<SceneObject>> Copies(const SceneObject& source, int n) {
        // Held as Ref because a raw pointer would dangle once the pool destroys the copy, and the
        // tests ask for just that.
        std::vector<Ref<SceneObject>> out;
        for (int i = 0; i < n; ++i) out.emplace_back(World().Instantiate(source));
        return out;
    }
    static int CountAlive(const std::vector<Ref<SceneObject>>& objects) {
        return static_cast<int>(std::count_if(objects.begin(), objects.end(), [](auto& r) { return !!r; }));
    }
    // Parked means alive and inactive. The liveness check must come first, since a dead reference
    // cannot be asked for its state.
    static int CountParked(const std::vector<Ref<SceneObject>>& objects) {
        return static_cast<int>(
            std::count_if(objects.begin(), objects.end(), [](auto& r) { return r && !r->ActiveSelf(); }));
    }
    // Root objects with this name.
    int Roots(const std::string& name) const {
        // Objects with a parent are left out, so the source that a warm pool keeps under the
        // manager does not count.
        const auto roots = world->RootObjects();
        return static_cast<int>(
            std::count_if(roots.begin(), roots.end(), [&](SceneObject* o) { return o->Name() == name; }));
    }

    std::vector<std::string> notes;
    // Raw pointers into the world: they dangle once a test destroys the object, so such a test
    // must stop using them or assign them anew.
    SceneObject* managerObject = nullptr;
    FastPoolManager* manager = nullptr;
    SceneObject* bullet = nullptr;
};

TEST_F(PoolTest, CapacityParksUpToItsLimitAndDestroysTheRest) {
    struct Case {
        int capacity;
        int parked;
    };
    // With capacity 2 the third copy finds the pool full and is destroyed. Capacity 0 means no
    // limit, so all 3 are parked.
    for (const Case c : {Case{2, 2}, Case{0, 3}}) {
        SCOPED_TRACE("capacity " + std::to_string(c.capacity));
        SceneObject& source = Template("Source" + std::to_string(c.capacity));
        FastPool* pool = FastPoolManager::CreatePool(&source, false, 0, c.capacity);
        ASSERT_NE(pool, nullptr);
        // With this setting only Shell writes, so there is one note for each object told and the
        // size of the notes can be compared with the parked count.
        pool->NotificationType = PoolItemNotificationType::Interface;
        notes.clear();
        const auto copies = Copies(source, 3);
        for (const auto& copy : copies) pool->FastDestroy(copy.Get());
        // The excess copy may only disappear at the end of a frame, so the living are counted
        // after one.
        RunFrames(1);
        EXPECT_EQ(CountAlive(copies), c.parked);
        EXPECT_EQ(CountParked(copies), c.parked);
        EXPECT_EQ(pool->CachedSinceClear(), c.parked);
        EXPECT_EQ(static_cast<int>(notes.size()), c.parked) << "an object over capacity is not told";
    }
}

TEST_F(PoolTest, ReleaseTellsTheObjectWhileStillActiveThenDeactivatesIt) {
    struct Case {
        PoolItemNotificationType type;
        std::vector<std::string> told;
    };
    // BroadcastMessage leaves no note here, although the copy carries Casing, which answers by
    // name.
    const std::vector<Case> cases{
        {PoolItemNotificationType::None, {}},
        {PoolItemNotificationType::Interface, {"interface Bullet active"}},
        {PoolItemNotificationType::SendMessage, {"message Bullet active"}},
        {PoolItemNotificationType::BroadcastMessage, {}},
    };
    FastPool* pool = FastPoolManager::CreatePool(bullet, false, 0, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        // The setting can change between releases of the same pool, because it takes effect when
        // an object is released.
        pool->NotificationType = c.type;
        notes.clear();
        Ref<SceneObject> copy(World().Instantiate(*bullet));
        pool->FastDestroy(copy.Get());
        // No frame has run since the release, so both the notification and the deactivation happen
        // within FastDestroy.
        EXPECT_EQ(notes, c.told);
        EXPECT_FALSE(copy->ActiveSelf());
    }
}

TEST_F(PoolTest, ParentOnCacheMovesReleasedObjectsUnderTheManagerKeepingTheirLocalPose) {
    FastPool* pool = FastPoolManager::CreatePool(bullet, false, 0, 0);
    pool->ParentOnCache = true;
    SceneObject& copy = World().Instantiate(*bullet);
    pool->FastDestroy(&copy);
    EXPECT_EQ(copy.GetTransform().Parent(), &managerObject->GetTransform());
    // The manager stands at (10, 0, 0). Keeping the world position instead would have turned the
    // local one into (-7, 4, 5).
    EXPECT_EQ(copy.GetTransform().LocalPosition(), engine::Vector3(3, 4, 5));
}

TEST_F(PoolTest, GetPoolAlwaysCreatesAMissingPoolWarmWithItsOwnPreloadCount) {
    SceneObject& byTemplate = Template("ByTemplate");
    SceneObject& byCount = Template("ByCount");
    SceneObject& byId = Template("ById");
    SceneObject& byComponent = Template("ByComponent");
    struct Case {
        std::string name;
        std::function<FastPool*()> get;
        // The template's instance ID unless the caller passes a number of its own, here 77. For a
        // component it is the ID of the owning object, not of the component.
        int key;
        int parked;
    };
    // The last argument is false in all four calls, yet the missing pool is created, and created
    // warm. The preload count differs by overload: 5 by default, the given 3, and 0 for the other
    // two.
    const std::vector<Case> cases{
        {"ByTemplate", [&] { return FastPoolManager::GetPool(&byTemplate, false); },
         byTemplate.GetInstanceID(), 5},
        {"ByCount", [&] { return FastPoolManager::GetPool(&byCount, 3, false); }, byCount.GetInstanceID(), 3},
        {"ById", [&] { return FastPoolManager::GetPool(77, &byId, false); }, 77, 0},
        {"ByComponent", [&] { return FastPoolManager::GetPool(byComponent.GetComponent<Shell>(), false); },
         byComponent.GetInstanceID(), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FastPool* pool = c.get();
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->ID(), c.key);
        ASSERT_EQ(manager->Pools().count(c.key), 1u);
        EXPECT_EQ(manager->Pools().at(c.key).get(), pool);
        EXPECT_EQ(pool->CachedSinceClear(), c.parked);
        // The copies bear the source's name because a warm pool copies from its source. The source
        // itself has the manager as parent and so is not in this count.
        EXPECT_EQ(Roots(c.name + "_SceneSource"), c.parked) << "preloaded copies are parked without a parent";
        EXPECT_NE(managerObject->GetTransform().Find(c.name + "_SceneSource"), nullptr)
            << "and the pool is warm";
        EXPECT_EQ(c.get(), pool) << "a second call finds it";
    }
}

TEST_F(PoolTest, CreatingAgainReturnsTheFirstPoolAndIgnoresTheNewArguments) {
    FastPool* first = FastPoolManager::CreatePool(bullet, false, 1, 2);
    const int objects = World().ObjectCount();
    FastPool* second = FastPoolManager::CreatePool(bullet, true, 4, 9);
    EXPECT_EQ(second, first);
    EXPECT_EQ(first->Capacity, 2);
    EXPECT_EQ(first->PreloadCount, 1);
    // An unchanged count shows that the second call neither preloaded its 4 copies nor made a warm
    // source.
    EXPECT_EQ(World().ObjectCount(), objects);

    FastPoolManager::CreatPoolIfNotExisted(bullet, false, 4, 9);
    EXPECT_EQ(World().ObjectCount(), objects);
    SceneObject& other = Template("Other");
    FastPoolManager::CreatPoolIfNotExisted(&other, false, 2, 0);
    ASSERT_EQ(manager->Pools().count(other.GetInstanceID()), 1u);
    EXPECT_TRUE(manager->Pools().at(other.GetInstanceID())->WarmOnLoad) << "warmOnLoad is not consulted";
}

TEST_F(PoolTest, WarmPoolCopiesFromItsOwnInactiveSourceUnderTheManagerButKeepsTheTemplatesId) {
    struct Case {
        bool warm;
        const char* copyName;
        bool hasSource;
    };
    for (const Case c : {Case{true, "Bullet_SceneSource", true}, Case{false, "Bullet", false}}) {
        SCOPED_TRACE(c.warm ? "warm" : "cold");
        // Each round needs a fresh template: its new instance ID gives a new key, and the old one
        // must not be counted among the roots named "Bullet".
        World().DestroyNow(*bullet);
        bullet = &Template("Bullet");
        FastPool* pool = FastPoolManager::CreatePool(bullet, c.warm, 2, 0);
        ASSERT_NE(pool, nullptr);
        EXPECT_EQ(pool->ID(), bullet->GetInstanceID());
        engine::Transform* source = managerObject->GetTransform().Find("Bullet_SceneSource");
        ASSERT_EQ(source != nullptr, c.hasSource);
        if (source) {
            EXPECT_FALSE(source->Owner().ActiveSelf());
            // The source does not take over the template's position of (3, 4, 5).
            EXPECT_EQ(source->LocalPosition(), engine::Vector3(0));
            EXPECT_NE(pool->ID(), source->Owner().GetInstanceID());
        }
        // Warm gives the 2 preloaded copies, named after the source. Cold gives 2 copies plus the
        // template, which share one name, so 3.
        EXPECT_EQ(Roots(c.copyName), c.warm ? 2 : 3) << "the cold pool's copies stand beside the template";
        FastPoolManager::DestroyPool(*pool);
        // The source survives DestroyPool. If it stayed, the cold round would find it under the
        // manager, where none may be.
        if (source) World().DestroyNow(source->Owner());
    }
}

TEST_F(PoolTest, ClearingSlowlyDestroysOneObjectAtTheEndOfEachFrame) {
    FastPool* pool = FastPoolManager::CreatePool(bullet, false, 0, 0);
    const auto copies = Copies(*bullet, 3);
    for (const auto& copy : copies) pool->FastDestroy(copy.Get());
    const engine::RoutineId id = manager->StartRoutine(pool->CoClearCache());
    ASSERT_TRUE(id);
    RunFrames(1);
    EXPECT_FALSE(copies[2]) << "last released, first destroyed";
    // (alive copies, counter) after each frame: the counter is reset once the cache is empty.
    std::vector<std::pair<int, int>> seen{{CountAlive(copies), pool->CachedSinceClear()}};
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1);
        seen.emplace_back(CountAlive(copies), pool->CachedSinceClear());
    }
    // One copy goes per frame, from 3 to 2, 1 and 0. The counter stays at 3 meanwhile and drops to
    // 0 with the last copy, so during a slow clear it is not the number still parked. The fourth
    // frame changes nothing.
    EXPECT_THAT(seen, ElementsAre(std::pair(2, 3), std::pair(1, 3), std::pair(0, 0), std::pair(0, 0)));
    EXPECT_FALSE(World().Routines().IsRunning(id));

    // A routine that finishes without waiting for a frame yields an ID that tests as false.
    EXPECT_FALSE(manager->StartRoutine(pool->CoClearCache())) << "an empty pool ends at once";
}

TEST_F(PoolTest, ClearingAtOnceDestroysEverythingParked) {
    FastPool* pool = FastPoolManager::CreatePool(bullet, false, 2, 0);
    const auto copies = Copies(*bullet, 2);
    for (const auto& copy : copies) pool->FastDestroy(copy.Get());
    // 2 preloaded and 2 released objects make 4.
    EXPECT_EQ(pool->CachedSinceClear(), 4);
    const int objects = World().ObjectCount();
    pool->ClearCache();
    EXPECT_EQ(CountAlive(copies), 0);
    // No frame is run between the two counts, so all 4 objects must be gone when ClearCache
    // returns.
    EXPECT_EQ(World().ObjectCount(), objects - 4);
    EXPECT_EQ(pool->CachedSinceClear(), 0);
}

TEST_F(PoolTest, DestroyingPoolsSlowlyClearsThemOneAfterTheOtherAndKeepsThemRegistered) {
    SceneObject& other = Template("Other");
    FastPool* first = FastPoolManager::CreatePool(1, bullet, false, 0, 0);
    FastPool* second = FastPoolManager::CreatePool(2, &other, false, 0, 0);
    const auto a = Copies(*bullet, 2);
    const auto b = Copies(other, 1);
    for (const auto& copy : a) first->FastDestroy(copy.Get());
    for (const auto& copy : b) second->FastDestroy(copy.Get());
    ASSERT_TRUE(manager->StartRoutine(manager->CoDestroyPoolSlowly()));
    std::vector<std::pair<int, int>> alive;
    for (int frame = 0; frame < 3; ++frame) {
        RunFrames(1);
        alive.emplace_back(CountAlive(a), CountAlive(b));
    }
    // The first pool loses its 2 copies in frames 1 and 2, and the second its only one in frame 3,
    // so no frame is lost in passing from one pool to the next.
    EXPECT_THAT(alive, ElementsAre(std::pair(1, 1), std::pair(0, 1), std::pair(0, 0)));
    // Only the parked objects go. The entries stay in the map, unlike after DestroyPool.
    EXPECT_EQ(manager->Pools().size(), 2u);
}

TEST_F(PoolTest, DestroyPoolClearsAndUnregistersIt) {
    FastPool* pool = FastPoolManager::CreatePool(bullet, false, 3, 0);
    // Read beforehand, because the pool should not be touched once the manager has dropped it.
    const int key = pool->ID();
    const int objects = World().ObjectCount();
    FastPoolManager::DestroyPool(*pool);
    EXPECT_EQ(manager->Pools().count(key), 0u);
    // The pool is cold and has no source of its own, so exactly the 3 preloaded copies disappear
    // and the template stays.
    EXPECT_EQ(World().ObjectCount(), objects - 3);
}

TEST_F(PoolTest, ManagerRegistersItsAuthoredPoolsOnCreation) {
    // The fixture's manager has to go first, or the new one would be reported as a second
    // instance.
    World().DestroyNow(*managerObject);
    SceneObject& other = Template("Other");
    SceneObject& host = World().CreateObject("AuthoredPools");
    host.SetActive(false);  // authored first, created on activation
    auto& authored = host.AddComponent<FastPoolManager>();
    authored.predefinedPools.emplace_back(bullet);
    authored.predefinedPools.back().PreloadCount = 2;
    authored.predefinedPools.back().WarmOnLoad = false;
    authored.predefinedPools.emplace_back(5, &other);
    authored.predefinedPools.emplace_back(nullptr);
    // Repeats ID 5. The earlier entry keeps it, which the source named after "Other" confirms
    // below.
    authored.predefinedPools.emplace_back(5, bullet);
    host.SetActive(true);

    EXPECT_EQ(FastPoolManager::Instance(), &authored);
    EXPECT_THAT(
        log.Messages(LogLevel::Error),
        ElementsAre("Creating pool with null prefab!",
                    "FastPoolManager has a several pools with the same ID. Please make sure that all your "
                    "pools have unique IDs"));
    // The authored list is emptied on creation, so afterwards the pools have to be looked up in
    // Pools().
    EXPECT_THAT(authored.predefinedPools, IsEmpty());
    ASSERT_EQ(authored.Pools().size(), 2u);
    EXPECT_EQ(authored.Pools().at(bullet->GetInstanceID())->CachedSinceClear(), 2);
    EXPECT_TRUE(authored.Pools().at(bullet->GetInstanceID())->IsValid());
    EXPECT_EQ(authored.Pools().at(5)->ID(), 5);
    EXPECT_NE(host.GetTransform().Find("Other_SceneSource"), nullptr) << "warm by default";
}

TEST_F(PoolTest, MisuseIsReportedWithFixedTextsAndNothingElseHappens) {
    struct Case {
        std::string what;
        std::function<void()> act;
        LogLevel level;
        std::string text;
    };
    // The casts select an overload, since a bare nullptr would fit both SceneObject and Component.
    // The release case makes a cold pool without preload, so it adds no object to the count.
    const std::vector<Case> cases{
        {"pool with no template",
         [&] { EXPECT_FALSE(FastPool(nullptr, &managerObject->GetTransform(), true, 3, 0).IsValid()); },
         LogLevel::Error, "Creating pool with null prefab!"},
        {"releasing nothing", [&] { FastPoolManager::CreatePool(bullet, false, 0, 0)->FastDestroy(nullptr); },
         LogLevel::Warning, "Attempt to destroy a null object"},
        {"creating for nothing", [] { EXPECT_EQ(FastPoolManager::CreatePool(nullptr, true, 3, 0), nullptr); },
         LogLevel::Error, "Creating pool with null object"},
        {"getting for no template",
         [] { EXPECT_EQ(FastPoolManager::GetPool(static_cast<SceneObject*>(nullptr), true), nullptr); },
         LogLevel::Error, "Trying to get pool for null object"},
        {"getting for no component",
         [] { EXPECT_EQ(FastPoolManager::GetPool(static_cast<engine::Component*>(nullptr), true), nullptr); },
         LogLevel::Error, "Trying to get pool for null object"},
        {"a second manager",
         [&] {
             World().CreateObject("Again").AddComponent<FastPoolManager>();
             EXPECT_EQ(FastPoolManager::Instance(), manager);
         },
         LogLevel::Error, "You cannot have more than one instance of FastPoolManager in the scene!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case must log exactly one line, so what the previous case wrote has to go first.
        log.Clear();
        const int objects = World().ObjectCount();
        c.act();
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].level, c.level);
        EXPECT_EQ(log.Lines()[0].message, c.text);
        EXPECT_LE(World().ObjectCount(), objects + 1) << "nothing made but a second manager's object";
    }

    log.Clear();
    EXPECT_EQ(FastPoolManager::CreatePoolC<Shell>(nullptr, true, 3, 0), nullptr);
    FastPoolManager::CreatPoolIfNotExisted(nullptr, true, 3, 0);
    EXPECT_TRUE(log.Lines().empty()) << "these two say nothing";
}

TEST_F(PoolTest, StaticOperationsNeedAManager) {
    World().DestroyNow(*managerObject);
    EXPECT_EQ(FastPoolManager::Instance(), nullptr);
    // Without a manager the call throws instead of logging an error and returning null.
    EXPECT_THROW(FastPoolManager::CreatePool(bullet, true, 0, 0), std::logic_error);
}

TEST_F(PoolTest, MessageByNameReachesEveryAnsweringComponentAndSurvivesAFailingOne) {
    SceneObject& target = World().CreateObject("Target");
    // The failing component is added first, and the others must still be reached. Shell has a
    // method of the same name but is not registered for the message, so it leaves no note.
    target.AddComponent<Faulty>();
    target.AddComponent<Shell>();
    target.AddComponent<Casing>().SetEnabled(false);
    engine::SendMessage(target, "OnFastDestroy");
    // A message without a receiver is not an error, so the error count below stays at 1.
    engine::SendMessage(target, "NobodyAnswers");
    EXPECT_THAT(notes, ElementsAre("message Target active")) << "disabled components answer too";
    ASSERT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_THAT(log.Messages(LogLevel::Error)[0], testing::HasSubstr("message OnFastDestroy"));
    EXPECT_THAT(log.Messages(LogLevel::Error)[0], testing::HasSubstr("jammed"));
}

}  // namespace
