// How particles change over their lives and how they are drawn: colour keys, size curves, drag,
// spin, the random spreads, the quads they are drawn as, and the pictures they are drawn with.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/render_frame.hpp"
#include "support/engine_fixture.hpp"
#include "support/param_names.hpp"

using engine::Color;
using engine::ParticleEffect;
using engine::ParticleShape;
using engine::Vector3;

namespace {

// Builds effects that stay still until a test calls Play, and single particles made by hand, so
// one formula can be checked without running a simulation.
class ParticleLifeTest : public testing_support::EngineFixture {
  protected:
    // Made inactive and not played on enable, so a test sets it up and plays it itself.
    ParticleEffect& Effect(const char* name) {
        engine::SceneObject& o = World().CreateObject(name);
        // The object is inactive while the component is added, so playOnEnable is already false
        // when SetActive(true) below enables it.
        o.SetActive(false);
        auto& e = o.AddComponent<ParticleEffect>();
        e.playOnEnable = false;
        e.loop = false;
        // With no steady emission the burst alone decides how many particles there are, which the
        // tests that count or index them rely on.
        e.emissionRate = 0;
        o.SetActive(true);
        return e;
    }
    // With the default lifetime of 1, the age is also the fraction of life that has passed.
    static ParticleEffect::Particle AtAge(float age, float lifetime = 1) {
        ParticleEffect::Particle p;
        p.age = age;
        p.lifetime = lifetime;
        return p;
    }
};

void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 1e-5f);
    EXPECT_NEAR(actual.g, expected.g, 1e-5f);
    EXPECT_NEAR(actual.b, expected.b, 1e-5f);
    EXPECT_NEAR(actual.a, expected.a, 1e-5f);
}

TEST_F(ParticleLifeTest, ColourRunsThroughItsMiddleKeyAndSizeFollowsItsCurveAndOwnScale) {
    ParticleEffect& e = Effect("flame");
    e.startColor = {1, 1, 1, 1};
    e.midColor = Color{1, 0.5f, 0, 1};
    e.midColorAt = 0.25f;
    e.endColor = {0, 0, 0, 0};
    struct Case {
        float age;
        Color color;
    };
    // The middle key at 0.25 splits life into two straight legs. Age 0.125 is halfway along the
    // first, so green is (1 + 0.5) / 2 = 0.75; age 0.625 is (0.625 - 0.25) / 0.75 = 0.5 along the
    // second, so every channel is half the middle colour.
    for (const Case& c :
         {Case{0, {1, 1, 1, 1}}, Case{0.125f, {1, 0.75f, 0.5f, 1}}, Case{0.25f, {1, 0.5f, 0, 1}},
          Case{0.625f, {0.5f, 0.25f, 0, 0.5f}}, Case{1, {0, 0, 0, 0}}}) {
        SCOPED_TRACE(c.age);
        ExpectColor(e.ColorOf(AtAge(c.age)), c.color);
    }
    // Without a middle key the colour runs straight from start to end, so a quarter of the way
    // from 1 to 0 leaves 0.75 in every channel.
    e.midColor.reset();
    ExpectColor(e.ColorOf(AtAge(0.25f)), {0.75f, 0.75f, 0.75f, 0.75f});

    e.startSize = 1;
    e.endSize = 3;
    EXPECT_FLOAT_EQ(e.SizeOf(AtAge(0.25f)), 1.5f) << "straight by default";
    // The curve acts as a power on the fraction of life: 0.25 ^ 0.5 = 0.5, and 1 + (3 - 1) * 0.5 =
    // 2. A curve of 1 would give the straight 1.5 above.
    e.sizeCurve = 0.5f;
    EXPECT_FLOAT_EQ(e.SizeOf(AtAge(0.25f)), 2) << "swells fast, then slowly";
    ParticleEffect::Particle big = AtAge(0.25f);
    // A particle's own size multiplies the effect's: 2 * 1.5 = 3.
    big.size = 1.5f;
    EXPECT_FLOAT_EQ(e.SizeOf(big), 3);
}

TEST_F(ParticleLifeTest, DragSlowsAParticleTheSameWhateverTheStepsAndSpinTurnsIt) {
    // Flies one particle for one second, cut into the given number of equal steps, and returns a
    // copy of it.
    auto flight = [this](const char* name, int steps) {
        ParticleEffect& e = Effect(name);
        e.burst = 1;
        e.speed = 4;
        // No spread sends the particle straight along z, so position.z below is the distance it
        // has flown.
        e.spreadAngle = 0;
        e.drag = 2;
        // The lifetime outlasts the simulated second, so the particle is still there to be read at
        // the end.
        e.lifetime = 10;
        e.spinSpeed = 90;
        e.Play();
        for (int i = 0; i < steps; ++i) e.Simulate(1.0f / static_cast<float>(steps));
        return e.Particles().at(0);
    };
    const ParticleEffect::Particle coarse = flight("coarse", 4), fine = flight("fine", 40);
    // Drag has to decay the speed exponentially, 4 * e^(-2 * 1) or about 0.54, for 4 steps and 40
    // steps to agree. Taking off a fixed share of drag * step each time would give a different
    // speed for each step count.
    EXPECT_NEAR(glm::length(coarse.velocity), 4 * std::exp(-2.0f), 1e-4f);
    EXPECT_NEAR(glm::length(fine.velocity), 4 * std::exp(-2.0f), 1e-4f);
    // Without drag it would have gone 4 units; with it about (1 - e^-2) / 2 of that.
    EXPECT_NEAR(fine.position.z, 2 * (1 - std::exp(-2.0f)), 0.05f);
    // Speed over drag, 4 / 2, is the distance the particle approaches but does not reach however
    // long it flies.
    EXPECT_LT(fine.position.z, 2.0f);
    for (const ParticleEffect::Particle& p : {coarse, fine}) {
        // spinSpeed is in degrees a second and bounds the spin either way; the particle keeps its
        // own spin in radians, so 90 becomes half pi.
        EXPECT_LE(std::abs(p.spin), glm::half_pi<float>() + 1e-6f);
        // The rotation starts at zero here and grows by the full spin, so drag slows the flight
        // but not the turning.
        EXPECT_NEAR(p.rotation, p.spin, 1e-5f) << "one second at its spin";
    }
}

TEST_F(ParticleLifeTest, EachParticleDrawsItsLifetimeSizeStartAndTurnWithinTheirBounds) {
    ParticleEffect& e = Effect("debris");
    e.burst = 200;
    // The cap matches the burst, so all 200 particles fit.
    e.maxParticles = 200;
    e.lifetime = 2;
    // Lifetime randomness only shortens: 2 * (1 - 0.5) = 1 up to 2. Size randomness goes both ways
    // round 1, from 0.7 to 1.3.
    e.lifetimeRandomness = 0.5f;
    e.sizeRandomness = 0.3f;
    e.emitRadius = 0.5f;
    e.spreadAngle = 180;
    e.randomRotation = true;
    e.Play();
    ASSERT_EQ(e.ParticleCount(), 200);
    // Each running extreme starts on the far side of its final check, so that check passes only if
    // some particle really moved it.
    float shortest = 2, smallest = 2, biggest = 0, widest = 0, turned = 0;
    for (const ParticleEffect::Particle& p : e.Particles()) {
        EXPECT_GE(p.lifetime, 1.0f);
        EXPECT_LE(p.lifetime, 2.0f) << "the lifetime is the longest any lives";
        EXPECT_GE(p.size, 0.7f);
        EXPECT_LE(p.size, 1.3f);
        const float out = glm::length(p.position);
        EXPECT_LE(out, 0.5f + 1e-5f);
        // A particle that starts almost at the centre has no usable direction, and dividing by its
        // distance would blow up.
        if (out > 1e-4f) {
            // A cosine above 0.999 keeps the start offset within about 2.6 degrees of the
            // velocity.
            EXPECT_GT(glm::dot(p.position / out, glm::normalize(p.velocity)), 0.999f) << "out along its way";
        }
        EXPECT_GE(p.rotation, 0);
        EXPECT_LT(p.rotation, glm::two_pi<float>());
        shortest = std::min(shortest, p.lifetime);
        smallest = std::min(smallest, p.size);
        biggest = std::max(biggest, p.size);
        widest = std::max(widest, out);
        turned = std::max(turned, p.rotation);
    }
    // The bounds in the loop would also hold if nothing varied. These checks need the draws to
    // reach close to the ends of their ranges, which 200 particles make all but certain.
    EXPECT_LT(shortest, 1.2f);
    EXPECT_LT(smallest, 0.8f);
    EXPECT_GT(biggest, 1.2f);
    EXPECT_GT(widest, 0.4f);
    EXPECT_GT(turned, 5.0f);
}

// One particle and the quad expected for it, given as a direction and half extents so that the
// test need not spell out four corners.
struct QuadCase {
    const char* name;
    Vector3 velocity;
    float rotation;
    float stretch;
    Vector3 along;  // unit long axis of the quad
    float halfLength;
    float halfWidth;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// QuadCase; failures then show the case's name instead of its raw bytes.
void PrintTo(const QuadCase& c, std::ostream* os) {
    *os << c.name;
}

// Joins the fixture to the parameter interface, so the test body can use Effect and AtAge as well
// as GetParam.
class ParticleQuad : public ParticleLifeTest, public testing::WithParamInterface<QuadCase> {};

// The camera looks along +z with right +x and up +y; the particle is 0.2 across.
TEST_P(ParticleQuad, LiesAlongItsTurnOrItsVelocityOnScreen) {
    const QuadCase& c = GetParam();
    ParticleEffect& e = Effect("sparks");
    // Equal start and end sizes take age out of the sum: an unstretched quad reaches 0.1 each way
    // from its centre.
    e.startSize = e.endSize = 0.2f;
    e.stretch = c.stretch;
    ParticleEffect::Particle p = AtAge(0);
    p.position = {1, 2, 3};
    p.velocity = c.velocity;
    p.rotation = c.rotation;
    Vector3 q[4];
    // The camera's right and up axes are passed in directly, so this needs no camera in the scene.
    e.Corners(p, {1, 0, 0}, {0, 1, 0}, q);
    const Vector3 length = q[1] - q[0], width = q[3] - q[0];
    EXPECT_NEAR(glm::length(length), 2 * c.halfLength, 1e-5f);
    EXPECT_NEAR(glm::length(width), 2 * c.halfWidth, 1e-5f);
    EXPECT_NEAR(glm::dot(glm::normalize(length), c.along), 1, 1e-5f);
    EXPECT_NEAR(glm::dot(length, width), 0, 1e-6f);
    // A positive z means the corners still go round the same way; a mirrored quad would turn it
    // negative.
    EXPECT_GT(glm::cross(length, width).z, 0) << "wound as the unturned quad is";
    EXPECT_NEAR(glm::length((q[0] + q[2]) * 0.5f - p.position), 0, 1e-5f) << "centred on the particle";
    EXPECT_NEAR(q[0].z, 3, 1e-5f) << "facing the camera";
}

// Without stretch the velocity is ignored and the rotation sets the axis; with it the on-screen
// velocity does, so the rotation of 1 has no effect. Stretched is (0.2 + 5 * 0.1) / 2 = 0.35 long
// each way from its centre. Motion straight away from the camera has no direction on screen, so
// the quad stays a plain square.
INSTANTIATE_TEST_SUITE_P(
    Quads, ParticleQuad,
    testing::Values(QuadCase{"Square", {0, 0, 0}, 0, 0, {1, 0, 0}, 0.1f, 0.1f},
                    QuadCase{"TurnedAQuarter", {3, 4, 0}, glm::half_pi<float>(), 0, {0, 1, 0}, 0.1f, 0.1f},
                    // Seen moving at 5 units a second, 0.1 s of travel adds half a unit to its length.
                    QuadCase{"Stretched", {3, 4, 7}, 1, 0.1f, {0.6f, 0.8f, 0}, 0.35f, 0.1f},
                    QuadCase{"StretchedButMovingStraightAway", {0, 0, 5}, 0, 0.1f, {1, 0, 0}, 0.1f, 0.1f}),
    testing_support::ByName());

TEST_F(ParticleLifeTest, TheFrameDrawsEachParticleAsItsQuad) {
    engine::SceneObject& cam = World().CreateObject("cam");
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0, 0, -10});
    ParticleEffect& e = Effect("sparks");
    e.burst = 3;
    e.speed = 5;
    e.spreadAngle = 90;
    // Stretch makes each quad depend on its own particle's velocity, so a frame that drew plain
    // squares would not match.
    e.stretch = 0.05f;
    e.Play();
    engine::RenderFrame frame;
    frame.Collect(World());
    ASSERT_EQ(frame.vertices.size(), 12u);
    for (int i = 0; i < 3; ++i) {
        Vector3 q[4];
        e.Corners(e.Particles()[static_cast<size_t>(i)], cam.GetTransform().Right(), cam.GetTransform().Up(),
                  q);
        // Particle i owns vertices 4 * i to 4 * i + 3, in the corner order that Corners writes.
        for (int k = 0; k < 4; ++k)
            EXPECT_NEAR(glm::length(frame.vertices[static_cast<size_t>(4 * i + k)].position - q[k]), 0,
                        1e-5f);
    }
}

// Reads the alpha at a point of the picture, where x and y run from -1 to 1 and (0, 0) is the
// middle. The clamp keeps x = 1, which would map to column width, on the last pixel.
float AlphaAt(const engine::Texture& t, float x, float y) {
    const int px =
        std::clamp(static_cast<int>((x * 0.5f + 0.5f) * static_cast<float>(t.width)), 0, t.width - 1);
    const int py =
        std::clamp(static_cast<int>((y * 0.5f + 0.5f) * static_cast<float>(t.height)), 0, t.height - 1);
    return static_cast<float>(t.rgba[static_cast<size_t>(py * t.width + px) * 4 + 3]) / 255.0f;
}

TEST_F(ParticleLifeTest, EachShapeIsASoftPictureMadeOnceAndSharedAndSetLookUsesIt) {
    const ParticleShape shapes[] = {ParticleShape::Dot, ParticleShape::Spark, ParticleShape::Smoke,
                                    ParticleShape::Flare, ParticleShape::Chunk};
    std::vector<const engine::Texture*> seen;
    for (ParticleShape shape : shapes) {
        const auto& texture = ParticleEffect::ShapeTexture(shape);
        ASSERT_NE(texture, nullptr);
        SCOPED_TRACE(texture->name);
        // Comparing the addresses of the returned references shows that both calls hand out the
        // same stored pointer, not two equal ones.
        EXPECT_EQ(&ParticleEffect::ShapeTexture(shape), &texture) << "made once";
        EXPECT_EQ(texture->rgba.size(), static_cast<size_t>(texture->width * texture->height) * 4);
        EXPECT_GT(AlphaAt(*texture, 0, 0), 0.3f) << "solid in the middle";
        EXPECT_LT(AlphaAt(*texture, 0.99f, 0.99f), 0.05f) << "clear in the corners";
        EXPECT_EQ(std::find(seen.begin(), seen.end(), texture.get()), seen.end());
        seen.push_back(texture.get());
    }
    EXPECT_EQ(ParticleEffect::ShapeTexture(ParticleShape::Dot), engine::RenderFrame::ParticleTexture());
    const auto& spark = *ParticleEffect::ShapeTexture(ParticleShape::Spark);
    // Both points lie equally far from the middle, so the difference in alpha comes from the
    // spark's shape alone.
    EXPECT_GT(AlphaAt(spark, 0.5f, 0), 4 * AlphaAt(spark, 0, 0.5f)) << "long along u, thin across";

    ParticleEffect& e = Effect("smoke");
    e.SetLook(ParticleShape::Smoke, engine::BlendMode::Transparent);
    ASSERT_NE(e.GetMaterial(), nullptr);
    EXPECT_EQ(e.GetMaterial()->name, "smokeParticles");
    EXPECT_EQ(e.GetMaterial()->blend, engine::BlendMode::Transparent);
    EXPECT_FALSE(e.GetMaterial()->lit);
    EXPECT_EQ(e.GetMaterial()->texture, ParticleEffect::ShapeTexture(ParticleShape::Smoke));
}

}  // namespace
