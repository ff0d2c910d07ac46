// Flat triangles in pixels over the scene: the UI and the shade beside the screen.
#include <epoxy/gl.h>

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/gl_program.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_state.hpp"
#include "engine/render/ui_draw_source.hpp"
#include "engine/screen/screen.hpp"

namespace engine {

using namespace gpu;

// Items are appended in the order the systems are visited, and that is also the painting order,
// since DrawFlat tests no depth. Their coordinates are pixels from the lower left corner of the
// game's frame, not of the window.
void GlRenderer::DrawUi(World& world) {
    uiList.clear();
    world.ForEachSystemOf<UiDrawSource>([this](UiDrawSource& source) { source.CollectUi(uiList); });
    const ScreenFrame window = Screen::Frame();
    DrawFlat(uiList, {static_cast<float>(window.x), static_cast<float>(window.y),
                      static_cast<float>(window.width), static_cast<float>(window.height)});
}

void GlRenderer::ShadeMargins() {
    const ScreenFrame w = Screen::Frame();
    marginList.clear();
    const float ww = static_cast<float>(w.windowWidth), wh = static_cast<float>(w.windowHeight);
    const float left = static_cast<float>(w.x), right = static_cast<float>(w.x + w.width);
    const float bottom = static_cast<float>(w.y), top = static_cast<float>(w.y + w.height);
    // The room seen beside the game is dimmed, so the eye stays on the game.
    constexpr Color kShade{0, 0, 0, 0.55f};
    // Adds one dark quad, or nothing when the band has no area. In a 1920 by 1080 window with a
    // 1440 by 1080 frame at x 240, the side bands span 0..240 and 1680..1920, and the other two
    // are dropped.
    auto band = [this, kShade](Vector2 lo, Vector2 hi) {
        if (hi.x <= lo.x || hi.y <= lo.y) return;
        UiDrawItem item;
        item.vertices = {{{lo.x, lo.y}, {0, 0}, kShade},
                         {{hi.x, lo.y}, {1, 0}, kShade},
                         {{hi.x, hi.y}, {1, 1}, kShade},
                         {{lo.x, hi.y}, {0, 1}, kShade}};
        item.indices = {0, 1, 2, 0, 2, 3};
        marginList.push_back(std::move(item));
    };
    // The side bands take the full window height and the other two only the width between them. An
    // overlap would be blended twice and show as a darker corner.
    band({0, 0}, {left, wh});
    band({right, 0}, {ww, wh});
    band({left, 0}, {right, bottom});
    band({left, top}, {right, wh});
    DrawFlat(marginList, {0, 0, ww, wh});
}

// Gathers the whole list into one vertex and one index buffer, uploads them once, then issues a
// draw per item, so each can have its own texture, clip and blending. Later items cover earlier
// ones.
void GlRenderer::DrawFlat(const UiDrawList& list, Rect target) {
    if (list.empty()) return;
    uiVertices.clear();
    uiIndices.clear();
    uiRanges.clear();
    for (const UiDrawItem& item : list) {
        const auto base = static_cast<uint32_t>(uiVertices.size());
        const auto first = static_cast<uint32_t>(uiIndices.size());
        uiVertices.insert(uiVertices.end(), item.vertices.begin(), item.vertices.end());
        // Item indices count from the item's own first vertex. After an earlier item with 4
        // vertices, 0, 2, 3 become 4, 6, 7.
        for (uint32_t i : item.indices) uiIndices.push_back(base + i);
        uiRanges.push_back({first, static_cast<uint32_t>(item.indices.size())});
    }
    const glm::mat4 ortho = glm::ortho(0.0f, target.width, 0.0f, target.height, -1.0f, 1.0f);
    glViewport(static_cast<GLint>(target.x), static_cast<GLint>(target.y), static_cast<GLsizei>(target.width),
               static_cast<GLsizei>(target.height));
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Transparent);
    // Uniforms belong to a program, so both are prepared before the loop below switches between
    // them. Clearing appliedLook marks the material values overwritten here as no longer set, so a
    // later draw does not rely on them.
    for (Program* p : {unlit.get(), untextured.get()}) {
        Use(*p);
        glUniformMatrix4fv(p->viewProjection, 1, GL_FALSE, glm::value_ptr(ortho));
        glUniform1i(p->lit, 0);
        glUniform1i(p->blend, static_cast<int>(BlendMode::Transparent));
        glUniform3f(p->emission, 0, 0, 0);
        p->appliedLook = nullptr;
    }
    // These draws have no instance array, so the model matrix and tint come from constant
    // attributes; a white tint leaves the vertex colours as they are.
    FixedInstance(Color::White());
    // The vertex array must be bound before the index upload, because the element buffer binding
    // is part of its state.
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)),
                 uiVertices.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiIndices.size() * sizeof(uint32_t)),
                 uiIndices.data(), GL_STREAM_DRAW);
    for (size_t i = 0; i < list.size(); ++i) {
        const UiDrawItem& item = list[i];
        if (uiRanges[i].count == 0) continue;
        const uint32_t texture = TextureOnGpu(&item.texture);
        Program& p = texture ? *unlit : *untextured;
        Use(p);
        glUniform1i(p.textured, texture ? 1 : 0);
        if (texture) glBindTexture(GL_TEXTURE_2D, texture);
        // The least vertex alpha stands for the whole item, so a single translucent corner is
        // enough to count. Where blending is turned off the shader still multiplies by alpha,
        // which changes nothing at alpha 1.
        float alpha = 1;
        for (const UiVertex& v : item.vertices) alpha = std::min(alpha, v.color.a);
        if (Covers(&item.texture, alpha))
            glDisable(GL_BLEND);
        else
            glEnable(GL_BLEND);
        if (item.hasClip) {
            glEnable(GL_SCISSOR_TEST);
            // The clip is relative to the target while the scissor box is in window pixels: clip x
            // 10 in a target at 240 starts at 250. A negative size would be a GL error that leaves
            // the previous box in force; zero hides the item instead.
            glScissor(static_cast<GLint>(item.clip.x + target.x), static_cast<GLint>(item.clip.y + target.y),
                      static_cast<GLsizei>(std::max(item.clip.width, 0.0f)),
                      static_cast<GLsizei>(std::max(item.clip.height, 0.0f)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawElements(
            GL_TRIANGLES, static_cast<GLsizei>(uiRanges[i].count), GL_UNSIGNED_INT,
            reinterpret_cast<const void*>(static_cast<size_t>(uiRanges[i].first) * sizeof(uint32_t)));
        ++stats.drawCalls;
        stats.triangles += static_cast<int>(uiRanges[i].count / 3);
    }
    // The scissor test would otherwise go on cutting later draws and clears.
    glDisable(GL_SCISSOR_TEST);
    SetBlend(BlendMode::Opaque);
}

}  // namespace engine
