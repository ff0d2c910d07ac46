/*
 * Collects textured quads for a GUI pass into a draw list. BeginFrame() resets the matrix, the
 * colours and the list; each draw then bakes the current matrix and tint into its vertices, so
 * changing them later leaves earlier draws as they were.
 */
#include "engine/ui/immediate_gui.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "engine/ui/ui_system.hpp"

namespace engine {

ImmediateGui& ImmediateGui::Current() {
    return UiSystem::Of(World::Current()).Gui();
}

const UiDrawList& ImmediateGui::Draws() {
    system.BuildFrameIfStale();
    return draws;
}

void ImmediateGui::ScaleAroundPivot(Vector2 scale, Vector2 pivot) {
    const glm::mat4 about = glm::translate(glm::mat4(1), Vector3(pivot, 0)) *
                            glm::scale(glm::mat4(1), Vector3(scale, 1)) *
                            glm::translate(glm::mat4(1), Vector3(-pivot, 0));
    // Multiplying on the left applies the scaling after the existing matrix, which is what puts
    // the pivot in screen points. With scale 2 about (10, 10), a point the old matrix maps to (15,
    // 10) ends at (20, 10).
    matrix = about * matrix;
}

void ImmediateGui::RotateAroundPivot(float degrees, Vector2 pivot) {
    const glm::mat4 about = glm::translate(glm::mat4(1), Vector3(pivot, 0)) *
                            glm::rotate(glm::mat4(1), glm::radians(degrees), Vector3(0, 0, 1)) *
                            glm::translate(glm::mat4(1), Vector3(-pivot, 0));
    matrix = about * matrix;
}

void ImmediateGui::DrawTexture(const Rect& position, const std::shared_ptr<Texture>& texture) {
    const float screenHeight = static_cast<float>(Screen::height);
    auto vertex = [&](float x, float y, Vector2 uv) {
        const glm::vec4 p = matrix * glm::vec4(x, y, 0, 1);
        // The flip to a bottom-left origin comes after the matrix, which works in GUI points: on a
        // screen 600 high, a transformed y of 100 becomes 500.
        return UiVertex{{p.x, screenHeight - p.y}, uv, tint};
    };
    const float left = position.x;
    const float top = position.y;
    const float right = position.x + position.width;
    const float bottom = position.y + position.height;
    UiDrawItem item;
    item.texture = texture;
    // Textures keep their first row at the bottom, the GUI its first point at the top.
    item.vertices = {vertex(left, bottom, {0, 0}), vertex(left, top, {0, 1}), vertex(right, top, {1, 1}),
                     vertex(right, bottom, {1, 0})};
    item.indices = {0, 1, 2, 2, 3, 0};
    draws.push_back(std::move(item));
}

void ImmediateGui::BeginFrame() {
    matrix = glm::mat4(1);
    tint = Color::White();
    content = Color::White();
    draws.clear();
}

}  // namespace engine
