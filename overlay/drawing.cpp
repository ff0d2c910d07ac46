/*
 * Draws straight lines by stretching and turning one white texel through the GUI matrix. The
 * shorter overloads fill in the colour or width and end in the last one, which does the drawing;
 * the rectangle forms first turn the rectangle into two corner points. The matrix and tint are
 * shared GUI state, so that last overload saves both before changing them and puts them back at
 * the end.
 */
#include "overlay/drawing.hpp"

#include <glm/geometric.hpp>

#include "engine/ui/immediate_gui.hpp"

using engine::Color;
using engine::ImmediateGui;
using engine::Rect;
using engine::Vector2;

void Drawing::DrawLine(const Rect& rect) {
    DrawLine(rect, ImmediateGui::Current().ContentColor(), 1.0f);
}

void Drawing::DrawLine(const Rect& rect, Color color) {
    DrawLine(rect, color, 1.0f);
}

void Drawing::DrawLine(const Rect& rect, float width) {
    DrawLine(rect, ImmediateGui::Current().ContentColor(), width);
}

void Drawing::DrawLine(const Rect& rect, Color color, float width) {
    DrawLine(Vector2(rect.x, rect.y), Vector2(rect.x + rect.width, rect.y + rect.height), color, width);
}

void Drawing::DrawLine(Vector2 pointA, Vector2 pointB) {
    DrawLine(pointA, pointB, ImmediateGui::Current().ContentColor(), 1.0f);
}

void Drawing::DrawLine(Vector2 pointA, Vector2 pointB, Color color) {
    DrawLine(pointA, pointB, color, 1.0f);
}

void Drawing::DrawLine(Vector2 pointA, Vector2 pointB, float width) {
    DrawLine(pointA, pointB, ImmediateGui::Current().ContentColor(), width);
}

void Drawing::DrawLine(Vector2 pointA, Vector2 pointB, Color color, float width) {
    ImmediateGui& gui = ImmediateGui::Current();
    const glm::mat4 matrix = gui.Matrix();
    if (!lineTex)
        lineTex = std::make_shared<engine::Texture>(engine::Texture{"lineTex", 1, 1, {255, 255, 255, 255}});
    const Color tint = gui.TintColor();
    gui.SetTintColor(color);
    const Vector2 along = pointB - pointA;
    float angle = engine::math::Angle(engine::Vector3(along, 0), engine::Vector3(1, 0, 0));
    // The angle carries no sign of its own. From (0, 0) to (0, 10) it stays 90, and from (0, 10)
    // to (0, 0) it becomes -90.
    if (pointA.y > pointB.y) angle = -angle;
    // The unit square at pointA becomes a strip as long as the line and `width` across, centred on
    // the square's middle row, then turns about pointA onto the line.
    gui.ScaleAroundPivot(Vector2(glm::length(along), width), Vector2(pointA.x, pointA.y + 0.5f));
    gui.RotateAroundPivot(angle, pointA);
    gui.DrawTexture(Rect{pointA.x, pointA.y, 1, 1}, lineTex);
    gui.SetMatrix(matrix);
    gui.SetTintColor(tint);
}
