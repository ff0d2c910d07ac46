/*
 * Tests that AddParticles turns a layer's description into one particle effect, either on the
 * holder itself or on a new child. Each case passes through the same test, which first finds the
 * object the effect landed on, then checks its pose, and then compares the tuning and material
 * with the layer's values.
 */
#include "content/particle_layer.hpp"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/render/particle_effect.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "support/engine_fixture.hpp"

namespace {

using engine::Vector3;

struct LayerCase {
    const char* label;
    content::ParticleLayer layer;
};

// GoogleTest finds this by argument type and prints the label when a case fails, instead of the
// struct's raw bytes.
void PrintTo(const LayerCase& c, std::ostream* os) {
    *os << c.label;
}

// WithParamInterface adds GetParam to a fixture that already has its own test base.
class ParticleLayerTest : public testing_support::EngineFixture,
                          public testing::WithParamInterface<LayerCase> {};

TEST_P(ParticleLayerTest, PutsTheTunedEffectWhereTheLayerSays) {
    const content::ParticleLayer& layer = GetParam().layer;
    engine::SceneObject& holder = World().CreateObject("holder");
    // The holder stands away from the origin so that local and world positions differ: a child at
    // (0, 0.5, -1) must keep those local numbers.
    holder.GetTransform().SetPosition({1, 2, 3});
    engine::ParticleEffect& effect = content::AddParticles(World(), holder, layer);

    engine::SceneObject& host = effect.Owner();
    // A layer without a name adds no object: the effect must sit on the holder, which stays
    // childless.
    if (layer.name) {
        EXPECT_EQ(host.Name(), layer.name);
        ASSERT_EQ(host.GetTransform().Parent(), &holder.GetTransform());
        EXPECT_EQ(host.GetTransform().LocalPosition(), layer.at);
        // The turn is judged by the angle between the two rotations, with a small tolerance for
        // float arithmetic.
        EXPECT_NEAR(
            engine::math::Angle(host.GetTransform().LocalRotation(), engine::math::Euler(layer.euler)), 0,
            1e-3f);
    } else {
        EXPECT_EQ(&host, &holder);
        EXPECT_TRUE(holder.GetTransform().Children().empty());
    }
    EXPECT_EQ(host.GetComponents<engine::ParticleEffect>().size(), 1u);
    // The whole tuning, and the look named after the object it sits on.
    EXPECT_EQ(effect.emissionRate, layer.tuning.emissionRate);
    EXPECT_EQ(effect.burst, layer.tuning.burst);
    EXPECT_EQ(effect.lifetime, layer.tuning.lifetime);
    EXPECT_EQ(effect.startSize, layer.tuning.startSize);
    EXPECT_EQ(effect.endColor, layer.tuning.endColor);
    EXPECT_EQ(effect.midColor, layer.tuning.midColor);
    EXPECT_EQ(effect.randomRotation, layer.tuning.randomRotation);
    ASSERT_NE(effect.GetMaterial(), nullptr);
    // The child "puffs" must have the material "puffsParticles", and the nameless layer
    // "holderParticles".
    EXPECT_EQ(effect.GetMaterial()->name, host.Name() + "Particles");
    EXPECT_EQ(effect.GetMaterial()->blend, layer.blend);
    // This asks ShapeTexture again, so it also needs equal results for the same shape on each
    // call.
    EXPECT_EQ(effect.GetMaterial()->texture, engine::ParticleEffect::ShapeTexture(layer.shape));
}

// Fields a case leaves out keep the defaults of ParticleLayer and its tuning. The last case gives
// a name and a place but no angles, so the child's rotation is compared with the default ones.
INSTANTIATE_TEST_SUITE_P(
    Layers, ParticleLayerTest,
    testing::Values(
        LayerCase{"OnTheObject",
                  {.shape = engine::ParticleShape::Flare,
                   .blend = engine::BlendMode::Additive,
                   .tuning = {.burst = 3, .lifetime = 0.2f, .startSize = 0.5f, .randomRotation = true}}},
        LayerCase{"OnAChildAtItsPose",
                  {.name = "puffs",
                   .at = {0, 0.5f, -1},
                   .euler = {-90, 0, 0},
                   .shape = engine::ParticleShape::Smoke,
                   .blend = engine::BlendMode::Transparent,
                   .tuning = {.emissionRate = 12,
                              .lifetime = 1.5f,
                              .startSize = 0.3f,
                              .midColor = engine::Color{0.5f, 0.5f, 0.5f, 0.6f},
                              .endColor = {0.2f, 0.2f, 0.2f, 0}}}},
        LayerCase{"OnAChildUnturned",
                  {.name = "sparks",
                   .at = {0.1f, 0, 0},
                   .shape = engine::ParticleShape::Spark,
                   .blend = engine::BlendMode::Additive,
                   .tuning = {.emissionRate = 0, .burst = 9, .lifetime = 0.3f}}}),
    [](const testing::TestParamInfo<LayerCase>& info) { return std::string(info.param.label); });

}  // namespace
