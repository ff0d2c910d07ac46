// The lightning bolt's look: its glow strip, its flicker and its shape, and the soft-edged picture
// strips are drawn with.
#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "engine/render/lightning_bolt_effect.hpp"
#include "engine/render/line_renderer.hpp"
#include "support/engine_fixture.hpp"

using engine::Color;
using engine::LineRenderer;
using engine::Vector3;

namespace {

// Sets up a bolt from the origin to z = 6 with two line renderers: core on the bolt's own object
// and glow on a child. The bolt is not handed either here, so it has to find core itself, while
// tests that want a glow assign it.
class BoltGlowTest : public testing_support::EngineFixture {
  protected:
    BoltGlowTest() {
        engine::SceneObject& o = World().CreateObject("boltEffect");
        core = &o.AddComponent<LineRenderer>();
        glow = &World().CreateObject("boltGlow", &o.GetTransform()).AddComponent<LineRenderer>();
        bolt = &o.AddComponent<engine::LightningBoltEffect>();
        bolt->endPointObject = World().CreateObject("lightingObj");
        bolt->endPointObject->GetTransform().SetPosition({0, 0, 6});
        bolt->segments = 12;
        bolt->jitter = 0.4f;
        bolt->width = 0.1f;
        bolt->color = {1, 1, 1, 1};
        bolt->glowWidth = 0.5f;
        bolt->glowColor = {0.3f, 0.5f, 1, 0.4f};
    }
    // The vector is sized from the line's own count first, because GetPositions fills the storage
    // it is given.
    static std::vector<Vector3> Points(const LineRenderer& line) {
        std::vector<Vector3> points(static_cast<size_t>(line.PositionCount()));
        line.GetPositions(points);
        return points;
    }
    LineRenderer* core = nullptr;
    LineRenderer* glow = nullptr;
    engine::LightningBoltEffect* bolt = nullptr;
};

TEST_F(BoltGlowTest, TheGlowRunsAlongTheSameJagsWiderInItsOwnColour) {
    EXPECT_TRUE(bolt->Regenerate());
    EXPECT_EQ(glow->PositionCount(), 0) << "not drawn until it is the bolt's glow";
    bolt->glow = glow;
    // Kept from before the second Regenerate, to show that another call makes another shape.
    const std::vector<Vector3> first = Points(*core);
    EXPECT_TRUE(bolt->Regenerate());
    EXPECT_EQ(Points(*core), Points(*glow));
    EXPECT_NE(Points(*core), first) << "a new shape";
    EXPECT_FLOAT_EQ(core->startWidth, 0.1f);
    EXPECT_FLOAT_EQ(glow->startWidth, 0.5f);
    EXPECT_LT(glow->endWidth, glow->startWidth) << "thinning as it strikes";
    EXPECT_EQ(core->startColor, (Color{1, 1, 1, 1}));
    EXPECT_EQ(glow->startColor, (Color{0.3f, 0.5f, 1, 0.4f}));
}

// One factor k per shape scales width and alpha of both lines. With flicker 0.6 it lies between
// 0.4 and 1: at k = 0.5 the core is 0.05 wide with alpha 0.5, the glow 0.25 wide with alpha 0.2.
TEST_F(BoltGlowTest, EachShapeIsCutInWidthAndBrightnessAlikeByUpToTheFlicker) {
    bolt->glow = glow;
    bolt->flicker = 0.6f;
    float thinnest = 1, widest = 0;
    for (int i = 0; i < 60; ++i) {
        ASSERT_TRUE(bolt->Regenerate());
        const float k = core->startWidth / bolt->width;
        EXPECT_GE(k, 0.4f - 1e-5f);
        EXPECT_LE(k, 1 + 1e-5f);
        EXPECT_NEAR(core->startColor.a, k, 1e-5f) << "dimmer as it is thinner";
        EXPECT_NEAR(glow->startWidth, 0.5f * k, 1e-5f);
        EXPECT_NEAR(glow->startColor.a, 0.4f * k, 1e-5f);
        thinnest = std::min(thinnest, k);
        widest = std::max(widest, k);
    }
    // Over 60 shapes the factor must come near both ends of its range, so a constant or barely
    // changing one would fail.
    EXPECT_LT(thinnest, 0.55f);
    EXPECT_GT(widest, 0.9f);
}

TEST_F(BoltGlowTest, TheJagsAreWidestInTheMiddleAndPinnedAtTheEnds) {
    float nearEnds = 0, middle = 0;
    for (int i = 0; i < 40; ++i) {
        ASSERT_TRUE(bolt->Regenerate());
        const std::vector<Vector3> p = Points(*core);
        // Twelve segments have thirteen points, numbered 0 to 12.
        ASSERT_EQ(p.size(), 13u);
        EXPECT_EQ(p.front(), Vector3(0));
        EXPECT_EQ(p.back(), Vector3(0, 0, 6));
        // The two ends are left out, as they are compared exactly above; at t = 1 the float sine
        // of pi is slightly negative and its root would not be a number.
        for (size_t j = 1; j + 1 < p.size(); ++j) {
            const float t = static_cast<float>(j) / 12;
            const float off = glm::length(Vector3(p[j].x, p[j].y, 0));
            // x and y may each reach jitter * sqrt(sin(pi * t)), and the factor sqrt(2) allows for
            // both at once. At point 1 the limit is about 0.29, at point 6 about 0.57.
            EXPECT_LE(off, 0.4f * std::sqrt(std::sin(t * glm::pi<float>())) * std::sqrt(2.0f) + 1e-5f);
        }
        nearEnds = std::max(
            {nearEnds, glm::length(Vector3(p[1].x, p[1].y, 0)), glm::length(Vector3(p[11].x, p[11].y, 0))});
        middle = std::max(middle, glm::length(Vector3(p[6].x, p[6].y, 0)));
    }
    // Compares the largest offsets of 40 shapes, since in a single one the middle point may happen
    // to lie close to the axis.
    EXPECT_GT(middle, nearEnds);
}

TEST(LineSoftEdge, IsSolidAlongTheMiddleClearAtTheEdgesTheSameAllAlongAndMadeOnce) {
    const auto& texture = LineRenderer::SoftEdgeTexture();
    ASSERT_NE(texture, nullptr);
    // The same address twice means both calls share one stored texture.
    EXPECT_EQ(&LineRenderer::SoftEdgeTexture(), &texture);
    const engine::Texture& t = *texture;
    ASSERT_EQ(t.rgba.size(), static_cast<size_t>(t.width * t.height) * 4);
    // Pixels are stored row by row with four bytes each, and the fourth is alpha.
    auto alpha = [&t](int x, int y) { return t.rgba[static_cast<size_t>(y * t.width + x) * 4 + 3]; };
    // A strip's v runs across it, from one edge (row 0) to the other.
    EXPECT_GT(alpha(0, t.height / 2), 230);
    EXPECT_LT(alpha(0, 0), 30);
    EXPECT_LT(alpha(0, t.height - 1), 30);
    for (int y = 0; y < t.height; ++y) {
        EXPECT_EQ(alpha(0, y), alpha(0, t.height - 1 - y)) << "the same either side";
        for (int x = 1; x < t.width; ++x) EXPECT_EQ(alpha(x, y), alpha(0, y)) << "the same all along";
        // White colour channels leave the tint to the line's own colour, so the soft edge comes
        // from alpha alone.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(t.rgba[static_cast<size_t>(y * t.width) * 4 + c], 255);
    }
}

}  // namespace
