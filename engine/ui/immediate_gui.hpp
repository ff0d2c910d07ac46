#pragma once

#include <glm/mat4x4.hpp>
#include <memory>

#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"
#include "engine/render/ui_draw_list.hpp"

namespace engine {

class UiSystem;

// Immediate-mode drawing for debugging, in GUI points: screen pixels with the origin at the top left
// and y growing downwards. Components draw from their OnGui notification; what they draw goes to
// the screen after the canvases. Every frame's GUI pass starts from the identity matrix and white
// tint and content colours.
class ImmediateGui {
  public:
    explicit ImmediateGui(UiSystem& system) : system(system) {}
    ImmediateGui(const ImmediateGui&) = delete;
    ImmediateGui& operator=(const ImmediateGui&) = delete;

    // The GUI of the current world.
    static ImmediateGui& Current();

    // Maps GUI points of later draws to GUI points on the screen.
    const glm::mat4& Matrix() const { return matrix; }
    void SetMatrix(const glm::mat4& value) { matrix = value; }
    // Multiplies the colour of everything drawn.
    Color TintColor() const { return tint; }
    void SetTintColor(Color value) { tint = value; }
    // The colour of content (lines, text), read by the helpers that draw it.
    Color ContentColor() const { return content; }
    void SetContentColor(Color value) { content = value; }

    // Both act on top of the current matrix, about a pivot given in screen GUI points.
    void ScaleAroundPivot(Vector2 scale, Vector2 pivot);
    // Positive degrees turn +x towards +y: clockwise on the screen.
    void RotateAroundPivot(float degrees, Vector2 pivot);

    // Draws the whole texture into `position` (x, y: its top-left corner), through the matrix and
    // tinted.
    void DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture);

    // What was drawn since the GUI pass began, in screen pixels with the origin at the bottom left;
    // runs this frame's pass first if it has not run yet.
    const UiDrawList& Draws();
    void BeginFrame();

  private:
    friend class UiSystem;
    UiSystem& system;
    glm::mat4 matrix{1};
    Color tint = Color::White();
    Color content = Color::White();
    UiDrawList draws;
};

}  // namespace engine
