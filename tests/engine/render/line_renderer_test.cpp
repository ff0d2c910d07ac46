/*
 * Checks a line renderer from both sides: the points a caller stores and reads back, and the strip
 * that RenderFrame::Collect builds from them. The strip tests place a camera on the -z side, since
 * the strip is widened across its view, then collect the world and read the frame's batches and
 * vertices. Between them they cover widths, colours, local points and a line too short to draw.
 */
#include "engine/render/line_renderer.hpp"

#include <gtest/gtest.h>

#include <array>
#include <glm/geometric.hpp>

#include "engine/render/camera.hpp"
#include "engine/render/render_frame.hpp"
#include "support/engine_fixture.hpp"

using engine::Vector3;

namespace {

using LineRendererTest = testing_support::EngineFixture;

TEST_F(LineRendererTest, PointsGoInAndComeOutThroughACallersBuffer) {
    auto& line = World().CreateObject("tracer").AddComponent<engine::LineRenderer>();
    const std::array<Vector3, 2> shot{Vector3(0, 1, -2), Vector3(1, 2, 3)};
    line.SetPositions(shot);
    std::array<Vector3, 2> buffer{};
    EXPECT_EQ(line.GetPositions(buffer), 2);
    EXPECT_EQ(buffer, shot);

    // Growing the count keeps the points already stored, as the check on small[1] shows; the new
    // slot is then filled by index.
    line.SetPositionCount(3);
    line.SetPosition(2, {4, 4, 4});
    std::array<Vector3, 2> small{};
    EXPECT_EQ(line.GetPositions(small), 3) << "reports how many there are even when the buffer is short";
    EXPECT_EQ(small[1], shot[1]);
    EXPECT_EQ(line.GetPosition(2), Vector3(4, 4, 4));
    EXPECT_THROW(line.GetPosition(3), std::out_of_range);
    EXPECT_THROW(line.SetPosition(-1, {}), std::out_of_range);
}

TEST_F(LineRendererTest, TheFrameBuildsAStripFacingTheCameraWithItsWidths) {
    engine::SceneObject& cam = World().CreateObject("cam");
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0, 0, -10});
    auto& line = World().CreateObject("line").AddComponent<engine::LineRenderer>();
    const std::array<Vector3, 3> points{Vector3(-2, 0, 0), Vector3(0, 0, 0), Vector3(2, 0, 0)};
    line.SetPositions(points);
    line.startWidth = 0.4f;
    line.endWidth = 0.2f;
    line.startColor = {1, 0, 0, 1};
    line.endColor = {0, 0, 1, 1};

    engine::RenderFrame frame;
    frame.Collect(World());
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.batches[0].indexCount, 12u) << "two segments, two triangles each";
    ASSERT_EQ(frame.vertices.size(), 8u);
    const auto& v = frame.vertices;
    // Segments do not share vertices, so three points give 2 * 4 = 8. v[0] lies beside the first
    // point, v[1] beside the middle one and v[5], in the second segment, beside the last.
    EXPECT_NEAR(glm::length(v[0].position - points[0]), 0.2f, 1e-5f) << "half the start width";
    EXPECT_NEAR(glm::length(v[5].position - points[2]), 0.1f, 1e-5f) << "half the end width";
    EXPECT_NEAR(v[0].position.z, 0, 1e-5f) << "widened across the view, not towards the camera";
    EXPECT_EQ(v[0].color, (engine::Color{1, 0, 0, 1}));
    EXPECT_NEAR(v[5].color.b, 1, 1e-5f);
    EXPECT_NEAR(v[1].color.r, 0.5f, 1e-5f) << "the middle point is half way along the line";

    // Collecting into the same frame also shows that the earlier strip is dropped.
    line.SetPositionCount(1);
    frame.Collect(World());
    EXPECT_TRUE(frame.batches.empty()) << "one point draws nothing";
}

TEST_F(LineRendererTest, LocalPointsFollowTheTransform) {
    engine::SceneObject& cam = World().CreateObject("cam");
    cam.AddComponent<engine::Camera>();
    cam.GetTransform().SetPosition({0, 0, -10});
    engine::SceneObject& o = World().CreateObject("local");
    o.GetTransform().SetPosition({0, 5, 0});
    auto& line = o.AddComponent<engine::LineRenderer>();
    line.worldSpace = false;
    const std::array<Vector3, 2> points{Vector3(0, 0, 0), Vector3(1, 0, 0)};
    line.SetPositions(points);
    engine::RenderFrame frame;
    frame.Collect(World());
    ASSERT_EQ(frame.vertices.size(), 4u);
    // These two vertices lie on opposite edges of the strip, so their mean cancels the width and
    // leaves the centre line: local y 0 plus the object's height of 5.
    EXPECT_NEAR((frame.vertices[0].position.y + frame.vertices[3].position.y) * 0.5f, 5, 1e-5f);
}

}  // namespace
