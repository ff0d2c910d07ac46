#pragma once

#include <memory>

#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"

// Straight lines in screen space through the immediate-mode GUI, for debug drawing. Points are GUI
// points (y grows downwards); a line without a colour takes the GUI's content colour, one without
// a width is 1 wide.
class Drawing {
  public:
    // The 1 x 1 white texture every line is stretched from, so a line takes its colour from the tint.
    static inline std::shared_ptr<engine::Texture> lineTex;

    // The rectangle's diagonal from its origin corner.
    static void DrawLine(const engine::Rect& rect);
    static void DrawLine(const engine::Rect& rect, engine::Color color);
    static void DrawLine(const engine::Rect& rect, float width);
    static void DrawLine(const engine::Rect& rect, engine::Color color, float width);
    static void DrawLine(engine::Vector2 pointA, engine::Vector2 pointB);
    static void DrawLine(engine::Vector2 pointA, engine::Vector2 pointB, engine::Color color);
    static void DrawLine(engine::Vector2 pointA, engine::Vector2 pointB, float width);
    // Leaves the GUI's matrix and tint as it found them.
    static void DrawLine(engine::Vector2 pointA, engine::Vector2 pointB, engine::Color color, float width);
};
