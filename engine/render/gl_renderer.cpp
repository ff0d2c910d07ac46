#include "engine/render/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/render/debug_overlay.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/gl_state.hpp"
#include "engine/render/image_file.hpp"
#include "engine/screen/screen.hpp"

namespace engine {

using namespace gpu;

GlRenderer::GlRenderer(bool smoothEdges) : plain(std::make_unique<Program>("")), smoothEdges(smoothEdges) {
    MakeBuffers(dynamicVao, dynamicVbo, dynamicEbo);
    FlatLayout(3, sizeof(RenderFrame::Vertex));
    MakeBuffers(uiVao, uiVbo, uiEbo);
    FlatLayout(2, sizeof(UiVertex));
    glBindVertexArray(0);
    glGenBuffers(1, &instanceVbo);
    static_assert(sizeof(RenderFrame::Vertex) == 9 * sizeof(float) && sizeof(UiVertex) == 8 * sizeof(float));
    static_assert(sizeof(Instance) == kInstanceFloats * sizeof(float));
}

GlRenderer::~GlRenderer() {
    if (!released)
        Log::Warning("GL renderer destroyed without ReleaseGpu(); its GPU objects are left behind");
}

void GlRenderer::ReleaseGpu() {
    if (released) return;
    for (auto& [id, m] : meshes) FreeBuffers(m.vao, m.vbo, m.ebo);
    for (auto& [key, t] : textures) glDeleteTextures(1, &t.id);
    meshes.clear();
    textures.clear();
    FreeBuffers(dynamicVao, dynamicVbo, dynamicEbo);
    FreeBuffers(uiVao, uiVbo, uiEbo);
    glDeleteBuffers(1, &instanceVbo);
    FreeSceneBuffer();
    glDeleteProgram(plain->id);
    if (skinned) glDeleteProgram(skinned->id);
    released = true;
}

void GlRenderer::Use(Program& program) {
    if (current == &program) return;
    current = &program;
    glUseProgram(program.id);
}

void GlRenderer::Render(World& world, bool withOverlay) {
    if (released) return;
    ++frameNumber;
    stats = {};
    frame.Collect(world);

    // The first frame is drawn with hard edges: the edge pass's shaders are made after it is shown,
    // so they do not hold up the start.
    const bool smooth = frame.hasCamera && frameNumber > 1 && BindSceneBuffer();
    if (!smooth) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const ScreenFrame window = Screen::Frame();
    glViewport(0, 0, window.windowWidth, window.windowHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color clear = frame.hasCamera ? frame.clearColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE0);
    // Whoever drew last (the overlay) may have changed the program and the bound texture.
    current = nullptr;
    for (Program* p : {skinned.get(), plain.get()})
        if (p) p->appliedLook = nullptr;
    if (frame.hasCamera) DrawScene();
    // The UI after, left as it is: its edges are soft in its pictures already.
    if (smooth) SmoothEdges();
    if (window.width != window.windowWidth || window.height != window.windowHeight) ShadeMargins();
    DrawUi(world);
    glBindVertexArray(0);
    glUseProgram(0);
    current = nullptr;

    if (withOverlay && overlay) overlay->Render(world, stats);
    Sweep();
}

std::vector<uint8_t> GlRenderer::ReadPixels(int& width, int& height) const {
    width = Screen::Frame().windowWidth;
    height = Screen::Frame().windowHeight;
    std::vector<uint8_t> bottomFirst(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomFirst.data());
    std::vector<uint8_t> topFirst(bottomFirst.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::copy_n(&bottomFirst[static_cast<size_t>(height - 1 - y) * row], row,
                    &topFirst[static_cast<size_t>(y) * row]);
    for (size_t i = 3; i < topFirst.size(); i += 4) topFirst[i] = 255;
    return topFirst;
}

bool GlRenderer::SaveScreenshot(const std::string& path) const {
    int w = 0, h = 0;
    const std::vector<uint8_t> pixels = ReadPixels(w, h);
    return ImageFile::WritePng(path, w, h, pixels);
}

}  // namespace engine
