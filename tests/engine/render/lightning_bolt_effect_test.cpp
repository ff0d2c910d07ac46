/*
 * Drives a bolt effect that writes its points into the line renderer on the same object. One test
 * lets frames run and checks the path's ends, spacing and sideways scatter; the other calls
 * Regenerate directly and compares two paths made from one seed. The fixture leaves the end object
 * unassigned, because the bolt draws nothing until a test sets it.
 */
#include "engine/render/lightning_bolt_effect.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/render/line_renderer.hpp"
#include "engine/time/random.hpp"
#include "support/engine_fixture.hpp"

using engine::Vector3;

namespace {

class LightningBoltTest : public testing_support::EngineFixture {
  protected:
    LightningBoltTest() {
        engine::SceneObject& o = World().CreateObject("boltEffect");
        o.GetTransform().SetPosition({0, 1, 0});
        line = &o.AddComponent<engine::LineRenderer>();
        bolt = &o.AddComponent<engine::LightningBoltEffect>();
        end = &World().CreateObject("lightingObj");
        end->GetTransform().SetPosition({4, 1, 0});
    }
    engine::LineRenderer* line = nullptr;
    engine::LightningBoltEffect* bolt = nullptr;
    engine::SceneObject* end = nullptr;
};

TEST_F(LightningBoltTest, TheBoltRunsFromItsStartToTheEndObjectWithinItsJitter) {
    RunFrames(2);
    EXPECT_EQ(line->PositionCount(), 0) << "no end object: nothing drawn";
    bolt->endPointObject = end;
    bolt->segments = 8;
    bolt->jitter = 0.25f;
    RunFrames(3);
    // Eight segments need nine points, index 0 at the start and index 8 at the end.
    ASSERT_EQ(line->PositionCount(), 9);
    EXPECT_EQ(line->GetPosition(0), Vector3(0, 1, 0));
    EXPECT_EQ(line->GetPosition(8), Vector3(4, 1, 0));
    float furthest = 0;
    for (int i = 1; i < 8; ++i) {
        const Vector3 p = line->GetPosition(i);
        EXPECT_NEAR(p.x, 0.5f * static_cast<float>(i), 1e-5f) << "steps evenly along the bolt";
        const float off = glm::length(Vector3(0, p.y - 1, p.z));
        // The bound allows 0.25 on y and on z at once, so the furthest corner is about 0.354 from
        // the straight line.
        EXPECT_LE(off, 0.25f * std::sqrt(2.0f) + 1e-5f);
        furthest = std::max(furthest, off);
    }
    EXPECT_GT(furthest, 0.01f) << "a straight line is no lightning";

    end->GetTransform().SetPosition({0, 5, 0});
    RunFrames(4);  // past the refresh interval
    EXPECT_EQ(line->GetPosition(8), Vector3(0, 5, 0)) << "follows a moving end point";
}

TEST_F(LightningBoltTest, AStartObjectTakesOverTheStartAndTheShapeRepeatsWithTheSeed) {
    engine::SceneObject& start = World().CreateObject("gun");
    start.GetTransform().SetPosition({-1, 0, 0});
    bolt->startPointObject = start;
    bolt->endPointObject = end;
    // The shape comes from the shared random generator, so it is seeded again right before the
    // second call.
    engine::Random::Seed(3);
    ASSERT_TRUE(bolt->Regenerate());
    std::vector<Vector3> first(static_cast<size_t>(line->PositionCount()));
    line->GetPositions(first);
    EXPECT_EQ(first.front(), Vector3(-1, 0, 0));
    engine::Random::Seed(3);
    bolt->Regenerate();
    std::vector<Vector3> again(first.size());
    line->GetPositions(again);
    EXPECT_EQ(first, again);
}

}  // namespace
