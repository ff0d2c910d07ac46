/*
 * Runs a despawner inside a small engine world and measures, in game time, when its object gets
 * parked in pool 77. A release shows as the object turning inactive, so the helpers step frames
 * until that happens or a time limit runs out. The sound and particle tests share one table-driven
 * helper that first waits for the object to go quiet and then times the release. The remaining
 * tests cover the plain delay, the release notice sent by message, and a world whose manager is
 * gone.
 */
#include "core/pool/fp_universal_despawner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/pool/fast_pool_manager.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/scene/messages.hpp"
#include "support/engine_fixture.hpp"

using engine::LogLevel;
using engine::Ref;
using engine::SceneObject;
using Tallfern::Core::Runtime::Pool::FastPoolManager;
using Tallfern::Core::Runtime::Pool::FPUniversalDespawner;

namespace {

// The constructor adds the pool manager before a test can spawn anything, so a despawner finds it
// from its first frame on. Settings made right after Spawn are in place before that frame too,
// because no frame runs until the test asks for one.
class DespawnerTest : public testing_support::EngineFixture {
  protected:
    DespawnerTest() { pools = &World().CreateObject("Pools").AddComponent<FastPoolManager>(); }

    // An object whose despawner sends it to pool 77.
    FPUniversalDespawner& Spawn(const std::string& name) {
        auto& despawner = World().CreateObject(name).AddComponent<FPUniversalDespawner>();
        despawner.SetTargetPoolID(77);
        return despawner;
    }
    // Runs frames until `object` is parked; the game time then, or -1 when it was not within `seconds`.
    double RunUntilReleased(const SceneObject& object, float seconds) {
        // The cast drops a fraction of a frame, so one frame is added to cover the whole of
        // `seconds`.
        const bool released =
            RunUntil([&] { return !object.ActiveSelf(); }, static_cast<int>(seconds / kDt) + 1);
        // Callers tell the outcomes apart by sign: a release gives a positive game time, a timeout
        // gives -1.
        return released ? Now() : -1;
    }
    static std::shared_ptr<engine::AudioClip> Clip(float seconds) {
        const auto frames = static_cast<size_t>(seconds * engine::kAudioSampleRate);
        return engine::AudioClip::FromSamples("hum", std::vector<float>(frames, 0.1f), 1);
    }
    static engine::ParticleEffect& Sparks(SceneObject& owner, bool loop) {
        // The effect sits on a child object, so the despawner has to look below its own object to
        // find it.
        auto& effect = engine::World::Current()
                           .CreateObject("sparks", &owner.GetTransform())
                           .AddComponent<engine::ParticleEffect>();
        effect.loop = loop;
        effect.duration = 0.3f;
        effect.lifetime = 0.3f;
        return effect;
    }

    struct QuietCase {
        std::string what;
        // Sets up the object; returns the test for "still busy".
        std::function<std::function<bool()>(FPUniversalDespawner&)> arrange;
        bool released;
    };
    // Each object is released at the first check after it went quiet, or never while it stays busy.
    void ExpectReleasedOnceQuiet(const std::vector<QuietCase>& cases) {
        for (const QuietCase& c : cases) {
            SCOPED_TRACE(c.what);
            auto& despawner = Spawn(c.what);
            // The returned test holds a reference to a component of the object. It stays usable
            // after a release because the object is parked and not destroyed.
            const std::function<bool()> busy = c.arrange(despawner);
            SceneObject& object = despawner.Owner();
            ASSERT_TRUE(busy());
            if (!c.released) {
                // Five seconds span several once-a-second checks, so a busy object is passed over
                // repeatedly and not just once.
                EXPECT_LT(RunUntilReleased(object, 5), 0);
                continue;
            }
            ASSERT_TRUE(RunUntil([&] { return !busy(); }, 200));
            const double quiet = Now();
            ASSERT_TRUE(object.ActiveSelf()) << "not before it went quiet";
            const double released = RunUntilReleased(object, 2);
            ASSERT_GT(released, 0);
            // An object that goes quiet just after a check waits almost a full second for the next
            // one. Quiet at 1.5 s, for example, means released by 2.5 s plus two frames at the
            // latest.
            EXPECT_LE(released - quiet, 1.0 + 2 * kDt) << "at the next check, one frame after it";
        }
        // The log is shared by the whole table, so one line from an earlier case fails the test
        // here.
        EXPECT_EQ(log.Lines().size(), 0u);
    }

    FastPoolManager* pools = nullptr;
};

TEST_F(DespawnerTest, DelayedDespawnerReleasesItsObjectIntoItsPoolThatLongAfterStartUp) {
    auto& despawner = Spawn("Spark");
    despawner.SetDespawnDelayed(true);
    despawner.SetDelay(2);
    SceneObject& spark = despawner.Owner();
    RunFrames(1);  // start-up
    // The delay counts from the start-up frame, not from SetDelay, so the clock is read after that
    // frame.
    const double start = Now();
    const double released = RunUntilReleased(spark, 3);
    ASSERT_GT(released, 0);
    EXPECT_NEAR(released - start, 2.0, 1e-3);

    ASSERT_EQ(pools->Pools().count(77), 1u) << "a missing pool is made with the object as its template";
    // The one cached object is the spark itself, handed back without ever having been taken out of
    // this pool.
    EXPECT_EQ(pools->Pools().at(77)->CachedSinceClear(), 1);
    // The template hangs below the manager under the object's name plus a suffix.
    EXPECT_NE(pools->GetTransform().Find("Spark_SceneSource"), nullptr);
    EXPECT_TRUE(spark.IsAlive()) << "parked, not destroyed";
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(DespawnerTest, SoundCheckReleasesAtTheFirstOnceASecondCheckAfterTheSoundStopped) {
    ExpectReleasedOnceQuiet({
        {"sound ends",
         [](FPUniversalDespawner& d) -> std::function<bool()> {
             d.SetDespawnOnAudioSourceStop(true);
             auto& source = engine::World::Current()
                                .CreateObject("voice", &d.GetTransform())
                                .AddComponent<engine::AudioSource>();
             source.SetClip(Clip(1.5f));
             source.Play();
             return [&source] { return source.IsPlaying(); };
         },
         true},
        {"sound loops",
         [](FPUniversalDespawner& d) -> std::function<bool()> {
             d.SetDespawnOnAudioSourceStop(true);
             // This source is on the despawner's own object while the one above is on a child, so
             // the two cases cover both places.
             auto& source = d.Owner().AddComponent<engine::AudioSource>();
             source.SetClip(Clip(0.5f));
             source.SetLoop(true);
             source.Play();
             return [&source] { return source.IsPlaying(); };
         },
         false},
    });
}

TEST_F(DespawnerTest, ParticleCheckReleasesAtTheFirstOnceASecondCheckAfterTheEffectDiedOut) {
    ExpectReleasedOnceQuiet({
        {"particles die out",
         [](FPUniversalDespawner& d) -> std::function<bool()> {
             d.SetDespawnOnParticlesDead(true);
             auto& effect = Sparks(d.Owner(), false);
             return [&effect] { return effect.IsAlive(); };
         },
         true},
        {"particles loop",
         [](FPUniversalDespawner& d) -> std::function<bool()> {
             d.SetDespawnOnParticlesDead(true);
             auto& effect = Sparks(d.Owner(), true);
             return [&effect] { return effect.IsAlive(); };
         },
         false},
    });
}

TEST_F(DespawnerTest, ReleaseNoticeStopsItsRoutinesAndResetsItsParticles) {
    struct Case {
        bool reset;
        int particlesAfterRelease;
    };
    for (const Case c : {Case{true, 0}, Case{false, -1}}) {
        SCOPED_TRACE(c.reset ? "reset" : "keep");
        auto& despawner = Spawn("Flash");
        despawner.SetDespawnDelayed(true);
        despawner.SetDelay(0.5f);
        despawner.SetDespawnOnParticlesDead(true);
        despawner.SetResetParticleSystem(c.reset);
        auto& effect = Sparks(despawner.Owner(), true);
        RunFrames(5);
        // Counted before the notice, with no frame in between, so without a reset the number must
        // be exactly the same afterwards.
        const int live = effect.ParticleCount();
        ASSERT_GT(live, 0);

        // The notice goes straight to the object without a pool, which leaves it active. If the
        // 0.5 s delay were still running, it would park the object within the 2 s watched below.
        engine::SendMessage(despawner.Owner(), "OnFastDestroy");
        EXPECT_EQ(effect.ParticleCount(), c.reset ? 0 : live);
        EXPECT_LT(RunUntilReleased(despawner.Owner(), 2), 0) << "neither the delay nor the check runs now";

        // With the emission stopped by hand, IsEmitting afterwards shows whether OnFastInstantiate
        // started it again, which it does just in the reset case.
        effect.Stop();
        despawner.OnFastInstantiate();
        EXPECT_EQ(effect.IsEmitting(), c.reset);
        EXPECT_GT(RunUntilReleased(despawner.Owner(), 1), 0) << "taking it out starts the delay again";
        // The parked object goes away before the next case spawns another one with the same name
        // for the same pool.
        World().DestroyNow(despawner.Owner());
    }
}

TEST_F(DespawnerTest, WithoutAManagerItSaysSoAndKeepsItsObject) {
    // From here on `pools` points at a destroyed component, so this test must not touch it.
    World().DestroyNow(pools->Owner());
    auto& despawner = Spawn("Orphan");
    despawner.SetDespawnDelayed(true);
    despawner.SetDelay(0.1f);
    RunFrames(10);
    EXPECT_TRUE(despawner.Owner().ActiveSelf());
    // ElementsAre with one entry also demands that the error comes once in ten frames, not once
    // per frame.
    EXPECT_THAT(
        log.Messages(LogLevel::Error),
        testing::ElementsAre("FastPoolManager is not present in the scene or being disabled! AutoDespawn "
                             "will not working on GameObject Orphan"));
}

}  // namespace
