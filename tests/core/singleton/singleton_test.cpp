/*
 * Tests how a singleton component comes to be its world's one instance, and what happens to the
 * others. An instance can register when its component is added, or be found or made from a
 * template by GetInstance; Instance only reads the result. The probe classes differ in their
 * attributes, so that each lookup ends in a different way, and they count Init calls to show that
 * no path initialises twice.
 */
#include "core/singleton/singleton.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "support/engine_fixture.hpp"

using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;
using Tallfern::Core::Runtime::Singleton::SerializedSingleton;
using Tallfern::Core::Runtime::Singleton::Singleton;
using Tallfern::Core::Runtime::Singleton::SingletonAttribute;

namespace probe {

// Manager declares no singletonAttribute, so a lookup that finds none in the world has no template
// to turn to and logs an error. The using line makes GetInstance callable from the tests.
class Manager : public Singleton<Manager> {
  public:
    void Init() override { ++inits; }
    int inits = 0;
    int state = 0;
    using Singleton::GetInstance;
};

class Sound : public Singleton<Sound> {
  public:
    // The name is the one the test registers its template under. Sound is the one probe with true
    // here, and the one that must outlive a scene load.
    static constexpr SingletonAttribute singletonAttribute{"SoundController", true};
    void Init() override { ++inits; }
    int inits = 0;
    using Singleton::GetInstance;
};

class Unnamed : public SerializedSingleton<Unnamed> {
  public:
    static constexpr SingletonAttribute singletonAttribute{"", false};
    void Init() override {}
    using SerializedSingleton::GetInstance;
};

class Unloadable : public Singleton<Unloadable> {
  public:
    // No test registers a template by this name, so the lookup gets as far as loading it and fails
    // there.
    static constexpr SingletonAttribute singletonAttribute{"NoSuchTemplate", false};
    void Init() override {}
    using Singleton::GetInstance;
};

}  // namespace probe

namespace {

using SingletonTest = testing_support::EngineFixture;

TEST_F(SingletonTest, OneInstanceRegistersAndInitsOnce) {
    EXPECT_EQ(probe::Manager::Instance(), nullptr) << "reading Instance performs no lookup";
    auto& m = World().CreateObject("GameManager").AddComponent<probe::Manager>();
    // AddComponent alone registers and initialises the instance here; no frame has run yet.
    EXPECT_EQ(probe::Manager::Instance(), &m);
    EXPECT_EQ(m.inits, 1);
    RunFrames(2);
    EXPECT_EQ(m.inits, 1);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SingletonTest, LaterDuplicateDestroysItselfSilently) {
    auto& first = World().CreateObject("a").AddComponent<probe::Manager>();
    first.state = 42;
    // A Ref turns false once its object is destroyed, so it can still be asked after the frame,
    // when the reference dup can no longer be used.
    Ref<SceneObject> second(World().CreateObject("b"));
    auto& dup = second->AddComponent<probe::Manager>();
    EXPECT_EQ(dup.inits, 0);
    RunFrames(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(probe::Manager::Instance(), &first);
    EXPECT_EQ(first.state, 42);
    EXPECT_EQ(first.inits, 1);
    // This path logs no warning, unlike the lookup that finds several in the next test.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}

TEST_F(SingletonTest, LookupFindingSeveralKeepsTheFirstAndDestroysTheRestAtOnce) {
    std::vector<Ref<SceneObject>> objects;
    World().RegisterScene("dupes", [&](engine::World& w) {
        for (const char* name : {"m1", "m2", "m3"}) {
            SceneObject& o = w.CreateObject(name);
            o.AddComponent<probe::Manager>();
            objects.emplace_back(o);
        }
        // All three managers exist but none has registered, so the lookup itself must choose. The
        // checks stay inside the builder to show that the extra ones are gone before the scene
        // finishes loading.
        probe::Manager::GetInstance();  // before any creation step has run
        EXPECT_TRUE(objects[0]);
        EXPECT_FALSE(objects[1]);
        EXPECT_FALSE(objects[2]);
    });
    World().LoadScene("dupes");
    // One warning covers both destroyed objects.
    ASSERT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_EQ(log.Lines()[0].message,
              "There is more than one instance of Singleton of type \"probe::Manager\". Keeping the first. "
              "Destroying the others.");
    ASSERT_TRUE(objects[0]);
    EXPECT_EQ(probe::Manager::Instance(), objects[0]->GetComponent<probe::Manager>());
    // The lookup and the later creation step both reach the survivor, yet Init must have run just
    // once.
    EXPECT_EQ(probe::Manager::Instance()->inits, 1);
}

TEST_F(SingletonTest, TwoInSceneBeforeEitherIsCreatedLeaveExactlyOneLiveInitialisedInstance) {
    World().RegisterScene("two", [](engine::World& w) {
        w.CreateObject("x").AddComponent<probe::Manager>();
        w.CreateObject("y").AddComponent<probe::Manager>();
    });
    World().LoadScene("two");
    RunFrames(1);
    // Nothing calls GetInstance here, so the components sort it out themselves. Either of the two
    // may survive, as long as it is the registered one.
    const auto all = World().FindAll<probe::Manager>();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(probe::Manager::Instance(), all[0]);
    EXPECT_EQ(all[0]->inits, 1);
}

TEST_F(SingletonTest, FailedLookupsLogTheirTextsAndLeaveInstanceEmpty) {
    probe::Manager::GetInstance();
    probe::Unnamed::GetInstance();
    probe::Unloadable::GetInstance();
    // The messages must come in the order of the calls above and match exactly, down to their
    // spacing.
    EXPECT_THAT(
        log.Messages(LogLevel::Error),
        testing::ElementsAre(
            "probe::Managerclass does not have SingletonAttribute ! Please add SingletonAttribute for "
            "probe::Manager",
            "Cannot find prefab of probe::Unnamed",
            "Cannot find prefab of probe::Unloadable! Put prefab ofprobe::Unloadable into Resources folder"));
    EXPECT_EQ(probe::Manager::Instance(), nullptr);
    EXPECT_EQ(probe::Unnamed::Instance(), nullptr);
    EXPECT_EQ(probe::Unloadable::Instance(), nullptr);
}

TEST_F(SingletonTest, InstanceMadeFromItsTemplateIsNamedAndSurvivesSceneLoads) {
    // The template's object has a name of its own, so the instance being called "probe::Sound"
    // shows that it was renamed after its class.
    World().RegisterTemplate("SoundController", [](engine::World& w) -> SceneObject& {
        SceneObject& t = w.CreateObject("SoundControllerTemplate");
        t.AddComponent<probe::Sound>();
        return t;
    });
    World().RegisterScene("level", [](engine::World& w) { w.CreateObject("ground"); });
    World().LoadScene("level");
    probe::Sound::GetInstance();
    probe::Sound* sound = probe::Sound::Instance();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Owner().Name(), "probe::Sound");
    EXPECT_EQ(sound->inits, 1);

    World().LoadScene("level");
    // The same address after a reload shows that the instance was kept, not made again.
    EXPECT_EQ(probe::Sound::Instance(), sound);
    EXPECT_EQ(World().FindAll<probe::Sound>().size(), 1u);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(SingletonTest, DestroyedInstanceIsTreatedAsAbsent) {
    auto& first = World().CreateObject("a").AddComponent<probe::Manager>();
    World().DestroyNow(first.Owner());
    EXPECT_EQ(probe::Manager::Instance(), nullptr);
    auto& second = World().CreateObject("b").AddComponent<probe::Manager>();
    // The destroyed first instance must not make this one a duplicate: it registers and gets its
    // own Init.
    EXPECT_EQ(probe::Manager::Instance(), &second);
    EXPECT_EQ(second.inits, 1);
}

// A step that cannot go on without the instance: none, one, then none again once it is destroyed.
TEST_F(SingletonTest, RequiredIsTheInstanceOrAnErrorNamingTheMissingClass) {
    // Turns the outcome into text, so a call that throws nothing fails with a readable message. An
    // exception of another type is not caught and fails the test.
    const auto missing = [] {
        try {
            probe::Manager::Required();
        } catch (const std::logic_error& e) {
            return std::string(e.what());
        }
        return std::string("nothing thrown");
    };
    EXPECT_EQ(missing(), "no probe::Manager in the scene");
    auto& m = World().CreateObject("GameManager").AddComponent<probe::Manager>();
    EXPECT_EQ(&probe::Manager::Required(), &m);
    World().DestroyNow(m.Owner());
    EXPECT_EQ(missing(), "no probe::Manager in the scene");
}

}  // namespace

namespace {

TEST_F(SingletonTest, EachWorldHasItsOwnInstance) {
    auto& first = World().CreateObject("GameManager").AddComponent<probe::Manager>();
    {
        // Instance answers for the newest world, so creating this one hides the first world's
        // manager until the block ends.
        engine::World second;
        EXPECT_EQ(probe::Manager::Instance(), nullptr) << "the newest world has none yet";
        auto& other = second.CreateObject("GameManager").AddComponent<probe::Manager>();
        EXPECT_EQ(other.inits, 1) << "a world's first instance is no duplicate of another world's";
        EXPECT_EQ(probe::Manager::Instance(), &other);
        // A frame gives a wrongly judged duplicate the chance to destroy itself before the next
        // check.
        second.Frame(kDt);
        EXPECT_EQ(probe::Manager::Instance(), &other);
    }
    EXPECT_EQ(probe::Manager::Instance(), &first) << "back to the first world once the second is gone";
    // An instance still stored under the reused id would show up here as this world's own.
    engine::World third;  // takes the second one's id
    EXPECT_EQ(probe::Manager::Instance(), nullptr);
}

}  // namespace
