/*
 * Checks the lines that Drawing adds to the immediate GUI by reading back the recorded draw items.
 * Each line is a textured quad whose four corners give its position, length and width. The tests
 * turn these corners back into GUI points, compare them with the requested end points, and check
 * that matrix and tint are restored afterwards. The shared one-texel line texture is checked as
 * well.
 */
#include "overlay/drawing.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/screen/screen.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "support/engine_fixture.hpp"

using engine::Color;
using engine::ImmediateGui;
using engine::Rect;
using engine::Vector2;

namespace {

class DrawingTest : public testing_support::EngineFixture {
  protected:
    ImmediateGui& Gui() { return ImmediateGui::Current(); }
    // The corners of the last line drawn, back in GUI points (y down).
    std::array<Vector2, 4> LastLine() {
        const engine::UiDrawItem& item = Gui().Draws().back();
        std::array<Vector2, 4> corners;
        for (size_t i = 0; i < 4; ++i) {
            const Vector2 p = item.vertices.at(i).position;
            // Recorded vertices have y running up from the bottom of the screen, while lines are
            // given with y running down, so y is flipped by the screen height.
            corners[i] = {p.x, static_cast<float>(engine::Screen::height) - p.y};
        }
        return corners;
    }
};

// With width 2 at y = 0 the strip is centred on 0.5, so it covers -0.5 to 1.5.
TEST_F(DrawingTest, AHorizontalLineIsAStripCentredHalfAPointBelowIt) {
    Drawing::DrawLine(Vector2(0, 0), Vector2(10, 0), Color{0, 1, 0, 1}, 2.0f);
    const auto corners = LastLine();
    // The bounds start far outside the line, so the first corner replaces them. Taking extremes
    // keeps this test independent of the corner order.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const Vector2 c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    EXPECT_NEAR(minX, 0, 1e-4f);
    EXPECT_NEAR(maxX, 10, 1e-4f);
    EXPECT_NEAR(minY, -0.5f, 1e-4f);
    EXPECT_NEAR(maxY, 1.5f, 1e-4f);
    EXPECT_EQ(Gui().Draws().back().vertices[0].color, (Color{0, 1, 0, 1}))
        << "the line takes its colour as tint";
    EXPECT_EQ(Gui().Draws().back().texture, Drawing::lineTex);
}

struct LineCase {
    const char* name;
    Vector2 a, b;
    float width;
};

// These cover both vertical directions and two diagonals whose lengths come out even: (30, 40) is
// 50 long and (-300, -400) is 500.
const LineCase kLines[] = {
    {"down the screen", {100, 50}, {100, 250}, 10},
    {"up the screen", {300, 400}, {300, 40}, 4},
    {"diagonal down", {0, 0}, {30, 40}, 1},
    {"diagonal up and left", {500, 500}, {200, 100}, 3},
};

TEST_F(DrawingTest, LinesInEveryDirectionRunFromPointAToPointB) {
    for (const LineCase& c : kLines) {
        SCOPED_TRACE(c.name);
        Drawing::DrawLine(c.a, c.b, Color::White(), c.width);
        const auto q = LastLine();  // unit square corners: (0,1) (0,0) (1,0) (1,1) of the texture
        const Vector2 along = c.b - c.a;
        const float length = glm::length(along);
        // A quarter turn of the direction, scaled to length 1. For the line down the screen, (0,
        // 200) becomes (-1, 0), so the half-point shift goes left; for a line to the right it goes
        // down.
        const Vector2 across = Vector2(-along.y, along.x) / length;  // +x turned towards +y
        // The start edge spans the width about pointA shifted half a point across the line.
        const Vector2 startMid = (q[0] + q[1]) * 0.5f;
        // Corners 2 and 3 are the right edge of the texture, which lies at the end point.
        const Vector2 endMid = (q[2] + q[3]) * 0.5f;
        // The float matrices about pivots hundreds of points from the origin lose a hundredth or so.
        const float tolerance = 0.02f;
        EXPECT_NEAR(glm::length(startMid - (c.a + across * 0.5f)), 0, tolerance);
        EXPECT_NEAR(glm::length(endMid - (c.b + across * 0.5f)), 0, tolerance);
        EXPECT_NEAR(glm::length(q[0] - q[1]), c.width, tolerance);
        EXPECT_NEAR(glm::length(q[2] - q[1]), length, tolerance);
    }
}

// The matrix and colours are all set away from their defaults, so code that reset them instead of
// restoring them would fail.
TEST_F(DrawingTest, EveryOverloadLeavesTheMatrixAndTintAsTheyWere) {
    const glm::mat4 matrix = glm::translate(glm::mat4(1), {100, 50, 0}) * glm::scale(glm::mat4(1), {2, 2, 1});
    const Color tint{0.2f, 0.4f, 0.6f, 0.8f};
    const Color content{1, 0.5f, 0, 1};
    Gui().SetMatrix(matrix);
    Gui().SetTintColor(tint);
    Gui().SetContentColor(content);
    const Rect rect{10, 20, 30, 40};
    const Color red{1, 0, 0, 1};
    Drawing::DrawLine(rect);
    Drawing::DrawLine(rect, red);
    Drawing::DrawLine(rect, 3.0f);
    Drawing::DrawLine(rect, red, 3.0f);
    Drawing::DrawLine(Vector2(1, 2), Vector2(3, 4));
    Drawing::DrawLine(Vector2(1, 2), Vector2(3, 4), red);
    Drawing::DrawLine(Vector2(1, 2), Vector2(3, 4), 3.0f);
    Drawing::DrawLine(Vector2(1, 2), Vector2(3, 4), red, 3.0f);
    EXPECT_EQ(Gui().Matrix(), matrix);
    EXPECT_EQ(Gui().TintColor(), tint);
    // The size is asserted before the loop indexes eight items.
    ASSERT_EQ(Gui().Draws().size(), 8u);
    // The calls above alternate between leaving the colour out and passing red. Without a colour
    // the line takes the content colour, not the tint that was set.
    const Color expected[] = {content, red, content, red, content, red, content, red};
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(Gui().Draws()[i].vertices[0].color, expected[i]) << "line " << i;
}

// The rect is position and size, so the diagonal spans 30 by 40 and is 50 long.
TEST_F(DrawingTest, DefaultsAreTheContentColourAndWidthOneAndRectsDrawTheirDiagonal) {
    Gui().SetContentColor({0, 0, 1, 1});
    Drawing::DrawLine(Rect{10, 20, 30, 40});
    const auto q = LastLine();
    EXPECT_NEAR(glm::length(q[0] - q[1]), 1, 1e-4f);
    EXPECT_NEAR(glm::length(q[2] - q[1]), 50, 1e-4f) << "from (10, 20) to (40, 60)";
    EXPECT_EQ(Gui().Draws().back().vertices[0].color, (Color{0, 0, 1, 1}));
}

// Equal end points give no direction to turn towards. A quad is still recorded, and its corners
// must be real numbers, since a NaN would fail the comparison.
TEST_F(DrawingTest, ASinglePointDrawsNothingVisible) {
    Drawing::DrawLine(Vector2(5, 5), Vector2(5, 5), Color::White(), 2.0f);
    const auto q = LastLine();
    EXPECT_NEAR(glm::length(q[2] - q[1]), 0, 1e-5f) << "no length along the line";
}

TEST_F(DrawingTest, TheLineTextureIsOneWhiteTexelMadeOnce) {
    // The texture is static and may already exist from an earlier test, so it is dropped to make
    // the next line create it.
    Drawing::lineTex.reset();
    Drawing::DrawLine(Vector2(0, 0), Vector2(1, 1));
    const auto texture = Drawing::lineTex;
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width, 1);
    EXPECT_EQ(texture->height, 1);
    EXPECT_EQ(texture->rgba, (std::vector<uint8_t>{255, 255, 255, 255}));
    Drawing::DrawLine(Vector2(0, 0), Vector2(1, 1));
    // Pointer equality shows that the second line reused the texture.
    EXPECT_EQ(Drawing::lineTex, texture);
}

}  // namespace
