#include "engine/render/gl_renderer.hpp"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/log/log.hpp"
#include "engine/render/debug_overlay.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/gl_state.hpp"
#include "engine/render/image_file.hpp"
#include "engine/screen/screen.hpp"

namespace engine {

using namespace gpu;

namespace {

// The height the game's screen is laid out for: a scene drawn below it blurs what the eye reads.
constexpr float kLaidOutHeight = 960;

bool DrawsOnTheCpu() {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!name) return false;
    for (const char* driver : {"llvmpipe", "softpipe", "Software Rasterizer"})
        if (std::strstr(name, driver)) return true;
    return false;
}

}  // namespace

GlRenderer::GlRenderer(std::optional<bool> smoothEdges)
    : plain(std::make_unique<Program>("")),
      unlit(std::make_unique<Program>("#define UNLIT 1\n")),
      untextured(std::make_unique<Program>("#define UNLIT 1\n#define UNTEXTURED 1\n")),
      software(DrawsOnTheCpu()),
      smoothEdges(smoothEdges.value_or(!software)) {
    MakeBuffers(dynamicVao, dynamicVbo, dynamicEbo);
    FlatLayout(3, sizeof(RenderFrame::Vertex));
    MakeBuffers(uiVao, uiVbo, uiEbo);
    FlatLayout(2, sizeof(UiVertex));
    glBindVertexArray(0);
    glGenBuffers(1, &instanceVbo);
    static_assert(sizeof(RenderFrame::Vertex) == 9 * sizeof(float) && sizeof(UiVertex) == 8 * sizeof(float));
    static_assert(sizeof(Instance) == kInstanceFloats * sizeof(float));
}

// Deleting GL objects needs a current context, which a destructor cannot count on, so it warns
// instead of freeing.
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
    glDeleteProgram(unlit->id);
    glDeleteProgram(untextured->id);
    if (skinned) glDeleteProgram(skinned->id);
    released = true;
}

GlRenderer::Program& GlRenderer::Unlit(const std::shared_ptr<Texture>* texture) {
    return TextureOnGpu(texture) ? *unlit : *untextured;
}

// glUniform calls write to the program in use, so `current` must be null or right: if stale, the
// bind is skipped and the values go to another program.
void GlRenderer::Use(Program& program) {
    if (current == &program) return;
    current = &program;
    glUseProgram(program.id);
}

void GlRenderer::Render(World& world, bool withOverlay) {
    if (released) return;
    const auto start = std::chrono::steady_clock::now();
    ++frameNumber;
    stats = {};
    frame.Collect(world);
    const ScreenFrame window = Screen::Frame();
    if (software) {
        scaleFloor = std::min(1.0f, kLaidOutHeight / static_cast<float>(std::max(window.windowHeight, 1)));
        sceneScale = std::max(sceneScale, scaleFloor);
    }

    // The first frame is drawn straight into the framebuffer: the edge pass's shaders are made after
    // it is shown, so they do not hold up the start.
    const bool throughPicture = frame.hasCamera && frameNumber > 1 && BindSceneBuffer();
    if (!throughPicture) glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, throughPicture ? sceneWidth : window.windowWidth,
               throughPicture ? sceneHeight : window.windowHeight);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Color clear = frame.hasCamera ? frame.clearColor : Color::Black();
    glClearColor(clear.r, clear.g, clear.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    glActiveTexture(GL_TEXTURE0);
    // Whoever drew last (the overlay) may have changed the program and the bound texture.
    current = nullptr;
    for (Program* p : {skinned.get(), plain.get(), unlit.get(), untextured.get()})
        if (p) p->appliedLook = nullptr;
    if (frame.hasCamera) DrawScene(throughPicture);
    if (scaleFloor < 1 && frame.hasCamera) {
        // On a software driver this waits no longer than the swap would for the same work.
        glFinish();
        ChooseScale(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    // The UI after, left as it is: its edges are soft in its pictures already.
    if (window.width != window.windowWidth || window.height != window.windowHeight) ShadeMargins();
    DrawUi(world);
    glBindVertexArray(0);
    glUseProgram(0);
    current = nullptr;

    if (withOverlay && overlay) overlay->Render(world, stats);
    Sweep();
}

float NextSceneScale(float scale, float floor, double meanSeconds) {
    // A share of the frame that leaves the rest of it to the game, the UI and the swap.
    constexpr double kBudget = 0.008;
    constexpr float kStep = 0.125f;
    if (meanSeconds > kBudget) {
        // The scene's time goes with its pixels, the square of its scale: at least a step down, as
        // far as the time says at once.
        const float fits = scale * static_cast<float>(std::sqrt(kBudget / meanSeconds));
        return std::max(floor, std::min(scale - kStep, std::floor(fits / kStep) * kStep));
    }
    // A step up costs up to half as much again, so the scale rises only well below the budget.
    if (meanSeconds < kBudget * 0.4) return std::min(1.0f, scale + kStep);
    return scale;
}

void GlRenderer::ChooseScale(double seconds) {
    constexpr int kFramesTimed = 30;
    // The first frames make shaders and upload everything: no measure of what a frame costs.
    if (frameNumber <= kFramesTimed) return;
    timedSeconds += seconds;
    if (++timedFrames < kFramesTimed) return;
    sceneScale = NextSceneScale(sceneScale, scaleFloor, timedSeconds / timedFrames);
    timedSeconds = 0;
    timedFrames = 0;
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
