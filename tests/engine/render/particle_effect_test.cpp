/*
 * Checks the particle effect component: playing, stopping and clearing it, its reach into child
 * effects, seeded randomness, particle motion, and the storage it reserves. Most tests configure
 * an effect on an inactive object and then activate it, which starts emission unless playOnEnable
 * is off. Time then advances in 0.02 s frames, or through direct Simulate calls, and the expected
 * counts and ages follow from those steps.
 */
#include "engine/render/particle_effect.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/time/random.hpp"
#include "support/engine_fixture.hpp"

using engine::ParticleEffect;

namespace {

class ParticleEffectTest : public testing_support::EngineFixture {
  protected:
    // Made inactive, so the test sets it up before it is enabled (and plays on enable).
    ParticleEffect& Effect(const char* name, engine::Transform* parent = nullptr) {
        engine::SceneObject& o = World().CreateObject(name, parent);
        o.SetActive(false);
        auto& e = o.AddComponent<ParticleEffect>();
        // One particle per 0.02 s frame, each living 25 frames. The counts and times in the tests
        // below rest on these two values unless they set their own.
        e.emissionRate = 50;
        e.lifetime = 0.5f;
        return e;
    }
};

TEST_F(ParticleEffectTest, PlayEmitsStopLetsParticlesRunOutClearRemovesThem) {
    ParticleEffect& e = Effect("sparks");
    e.playOnEnable = false;
    e.Owner().SetActive(true);
    RunFrames(5);
    EXPECT_FALSE(e.IsAlive());

    e.Play();
    RunFrames(10);  // 0.2 s at 50 per second
    EXPECT_TRUE(e.IsEmitting());
    EXPECT_EQ(e.ParticleCount(), 10);

    e.Stop();
    EXPECT_FALSE(e.IsEmitting());
    EXPECT_TRUE(e.IsAlive()) << "stopped, but its particles still live";
    // The oldest particle was emitted within the 0.2 s before Stop, so after another 0.2 s it is
    // at most about 0.4 s old and still lives. The 16 frames after that bring the time since Stop
    // to 0.52 s, which outlasts even the newest one.
    RunFrames(10);
    EXPECT_TRUE(e.IsAlive());
    RunFrames(16);  // every particle is past its 0.5 s
    EXPECT_FALSE(e.IsAlive());
    EXPECT_EQ(e.ParticleCount(), 0);

    e.Play();
    RunFrames(5);
    ASSERT_GT(e.ParticleCount(), 0);
    e.Clear();
    EXPECT_EQ(e.ParticleCount(), 0);
    EXPECT_TRUE(e.IsAlive()) << "clearing does not stop emission";
}

TEST_F(ParticleEffectTest, AOneShotEffectEndsAfterItsDurationAndLastParticle) {
    ParticleEffect& e = Effect("hit");
    e.loop = false;
    e.duration = 0.3f;
    e.burst = 5;
    e.Owner().SetActive(true);
    EXPECT_EQ(e.ParticleCount(), 5) << "played on enable; the burst comes at once";
    ASSERT_TRUE(RunUntil([&] { return !e.IsEmitting(); }, 100));
    EXPECT_NEAR(Now(), 0.3, kDt + 1e-6);
    EXPECT_TRUE(e.IsAlive());
    ASSERT_TRUE(RunUntil([&] { return !e.IsAlive(); }, 100));
    // Emission ends at 0.3 s and the last particle lives 0.5 s more. Both ends fall on frame
    // boundaries, hence a tolerance of two frames.
    EXPECT_NEAR(Now(), 0.8, 2 * kDt);
}

TEST_F(ParticleEffectTest, ChildrenArePlayedStoppedClearedAndKeepTheParentAlive) {
    ParticleEffect& parent = Effect("explosion");
    parent.playOnEnable = false;
    // With no stream of its own, the parent can be alive only through its child, which is what the
    // IsAlive checks tell apart.
    parent.emissionRate = 0;
    ParticleEffect& child = Effect("smoke", &parent.GetTransform());
    child.playOnEnable = false;
    child.Owner().SetActive(true);
    parent.Owner().SetActive(true);

    parent.Play();
    EXPECT_TRUE(child.IsEmitting());
    RunFrames(5);
    parent.Stop(false);
    EXPECT_TRUE(child.IsEmitting()) << "without children the child is left alone";
    EXPECT_FALSE(parent.IsAlive(false)) << "the parent itself neither emits nor has particles";
    EXPECT_TRUE(parent.IsAlive()) << "its child keeps it alive";
    parent.Stop();
    EXPECT_FALSE(child.IsEmitting());
    EXPECT_TRUE(parent.IsAlive()) << "the child's particles still live";
    parent.Clear();
    EXPECT_EQ(child.ParticleCount(), 0);
    EXPECT_FALSE(parent.IsAlive());

    child.Play();
    // Gives the child live particles first, so that deactivating it is what ends the parent's
    // life.
    RunFrames(2);
    child.Owner().SetActive(false);
    EXPECT_FALSE(parent.IsAlive()) << "an inactive child neither lives nor keeps its particles";
}

TEST_F(ParticleEffectTest, TheSameSeedGivesTheSameParticles) {
    auto run = [](uint64_t seed) {
        engine::World world;
        // Seeded before the effect exists, so whatever it draws from its first particle on comes
        // from this seed.
        engine::Random::Seed(seed);
        auto& e = world.CreateObject("fx").AddComponent<ParticleEffect>();
        // Speed and direction must vary, or different seeds could give equal positions.
        e.speedRandomness = 0.5f;
        e.spreadAngle = 40;
        for (int i = 0; i < 30; ++i) world.Frame(0.02f);
        std::vector<engine::Vector3> positions;
        for (const auto& p : e.Particles()) positions.push_back(p.position);
        return positions;
    };
    const auto a = run(7), b = run(7), c = run(8);
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleEffectTest, ParticlesLeaveWithinTheConeAndFallWithGravity) {
    ParticleEffect& e = Effect("fountain");
    e.GetTransform().SetEulerAngles({-90, 0, 0});  // forward is +y
    e.spreadAngle = 20;
    e.speed = 4;
    e.lifetime = 5;
    e.Owner().SetActive(true);
    RunFrames(1);
    const engine::Vector3 up = e.GetTransform().Forward();
    ASSERT_GT(e.ParticleCount(), 0);
    for (const auto& p : e.Particles()) {
        EXPECT_LE(engine::math::Angle(p.velocity, up), 20.001f);
        EXPECT_NEAR(glm::length(p.velocity), 4, 1e-4f);
    }

    ParticleEffect& falling = Effect("drop");
    falling.playOnEnable = false;
    falling.emissionRate = 0;
    falling.burst = 1;
    falling.speed = 0;
    falling.gravity = 1;
    // Without looping the burst is not repeated, so exactly one particle is there to measure.
    falling.loop = false;
    falling.lifetime = 10;
    falling.Owner().SetActive(true);
    falling.Play();
    falling.Simulate(0.5f);
    falling.Simulate(0.5f);
    ASSERT_EQ(falling.ParticleCount(), 1);
    EXPECT_NEAR(falling.Particles()[0].velocity.y, -9.81f, 1e-4f);
    // Two half-second steps give -2.45 if the position moves before the velocity is updated and
    // -7.36 if after; the bound accepts either order.
    EXPECT_LT(falling.Particles()[0].position.y, -2.4f);
}

TEST_F(ParticleEffectTest, ColourAndSizeRunFromStartToEndAndTheCapHolds) {
    ParticleEffect& e = Effect("capped");
    e.maxParticles = 7;
    e.emissionRate = 1000;
    e.startSize = 1;
    e.endSize = 0;
    e.startColor = {1, 0, 0, 1};
    e.endColor = {0, 0, 1, 0};
    e.Owner().SetActive(true);
    // 0.06 s at 1000 per second asks for about 60 particles, far over the cap, and none is old
    // enough to die and free a place.
    RunFrames(3);
    EXPECT_EQ(e.ParticleCount(), 7);
    ParticleEffect::Particle p;
    p.lifetime = 2;
    p.age = 0.5f;
    // A quarter of the way through its life: 1 + (0 - 1) * 0.25 = 0.75, and each colour channel is
    // blended the same way.
    EXPECT_FLOAT_EQ(e.SizeOf(p), 0.75f);
    EXPECT_EQ(e.ColorOf(p), (engine::Color{0.75f, 0, 0.25f, 0.75f}));
}

// Playing makes room for what the settings keep alive at once, well short of the cap, and that room
// holds every particle alive through many cycles: the particles never move to a larger block.
TEST_F(ParticleEffectTest, PlayMakesRoomForWhatStaysAliveAndTheParticlesNeverOutgrowIt) {
    // Each case fills the storage differently. The trail keeps about 50 * 0.6 = 30 alive; in the
    // second, a burst of 12 every 0.25 s with a 1 s life overlaps about four bursts, 48 particles;
    // the third has one burst of 20 plus about 30 * 0.4 = 12 streamed.
    const struct {
        const char* name;
        float rate, lifetime, duration;
        int burst;
        bool loop;
    } cases[] = {
        {"trail", 50, 0.6f, 1, 0, true},
        {"bursts shorter than their particles", 0, 1.0f, 0.25f, 12, true},
        {"a burst and a stream", 30, 0.4f, 0.5f, 20, true},
        {"one shot", 0, 0.5f, 0.5f, 40, false},
    };
    for (const auto& c : cases) {
        ParticleEffect& e = Effect(c.name);
        e.emissionRate = c.rate;
        e.lifetime = c.lifetime;
        e.duration = c.duration;
        e.burst = c.burst;
        e.loop = c.loop;
        e.Owner().SetActive(true);
        // Read right after activation has started the effect, before any frame could make the
        // storage grow.
        const size_t room = e.Particles().capacity();
        EXPECT_LT(room, static_cast<size_t>(e.maxParticles)) << c.name;
        const ParticleEffect::Particle* first = e.Particles().data();
        int most = 0;
        // Six seconds, or 24 cycles of the shortest duration, so overlapping bursts reach their
        // steady count.
        for (int i = 0; i < 300; ++i) {
            RunFrames(1);
            most = std::max(most, e.ParticleCount());
        }
        EXPECT_GT(most, 0) << c.name;
        // A vector that grows past its capacity moves its elements, so an unchanged address shows
        // the first reservation was enough.
        EXPECT_EQ(e.Particles().data(), first)
            << c.name << ": " << most << " alive outgrew room for " << room;
    }
}

TEST_F(ParticleEffectTest, DeactivatingTheObjectEndsTheEffectAndReactivatingReplaysIt) {
    ParticleEffect& e = Effect("pooled");
    e.Owner().SetActive(true);
    RunFrames(5);
    ASSERT_GT(e.ParticleCount(), 0);
    e.Owner().SetActive(false);
    EXPECT_EQ(e.ParticleCount(), 0);
    EXPECT_FALSE(e.IsEmitting());
    e.Owner().SetActive(true);
    EXPECT_TRUE(e.IsEmitting());
}

}  // namespace
