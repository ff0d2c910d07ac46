// The scene drawn into a picture of its own, then into the framebuffer through the edge pass, or
// stretched to it when drawn smaller than the window.
#include <epoxy/gl.h>

#include <cmath>

#include "engine/log/log.hpp"
#include "engine/render/gl_program.hpp"
#include "engine/render/gl_renderer.hpp"
#include "engine/render/gl_state.hpp"
#include "engine/screen/screen.hpp"

namespace engine {

using namespace gpu;

namespace {

// The edge pass: the scene's picture drawn over the screen once more, each pixel on an edge blended
// with its neighbours along the edge (found from the brightness of the four diagonal neighbours).
// Far cheaper on a software driver than multisampling, whose shader variants alone cost hundreds of
// milliseconds at start-up.
const char* kEdgeVertexShader = R"(
out vec2 vUv;
void main() {
    vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2);  // one triangle over the screen
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kEdgeFragmentShader = R"(
in vec2 vUv;
uniform sampler2D uScene;
uniform vec2 uTexel;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(vec2 offset) { return texture(uScene, vUv + offset * uTexel).rgb; }
// Unfiltered reads for the test of whether a pixel is on an edge at all: cheaper on a software driver.
vec3 Texel(ivec2 offset) {
    ivec2 last = textureSize(uScene, 0) - 1;
    return texelFetch(uScene, clamp(ivec2(gl_FragCoord.xy) + offset, ivec2(0), last), 0).rgb;
}
void main() {
    vec3 m = Texel(ivec2(0));
    // Named as if y ran down the screen; only their arrangement matters to the direction below.
    float nw = Luma(Texel(ivec2(-1, -1))), ne = Luma(Texel(ivec2(1, -1)));
    float sw = Luma(Texel(ivec2(-1, 1))), se = Luma(Texel(ivec2(1, 1))), c = Luma(m);
    float lo = min(c, min(min(nw, ne), min(sw, se))), hi = max(c, max(max(nw, ne), max(sw, se)));
    if (hi - lo < max(0.04, hi * 0.12)) { fragColor = vec4(m, 1.0); return; }
    vec2 along = vec2(sw + se - nw - ne, nw + sw - ne - se);  // along the edge, across the gradient
    float reduce = max((nw + ne + sw + se) * 0.03125, 1.0 / 128.0);
    along = clamp(along / (min(abs(along.x), abs(along.y)) + reduce), -6.0, 6.0);
    vec3 inner = 0.5 * (At(along * (-1.0 / 6.0)) + At(along * (1.0 / 6.0)));
    vec3 outer = 0.5 * inner + 0.25 * (At(along * -0.5) + At(along * 0.5));
    float l = Luma(outer);
    fragColor = vec4(l < lo || l > hi ? inner : outer, 1.0);
}
)";

}  // namespace

bool GlRenderer::BindSceneBuffer() {
    if (!smoothEdges && sceneScale >= 1) return false;
    const ScreenFrame window = Screen::Frame();
    const int width = static_cast<int>(std::lround(static_cast<float>(window.windowWidth) * sceneScale));
    const int height = static_cast<int>(std::lround(static_cast<float>(window.windowHeight) * sceneScale));
    if (sceneFbo && sceneWidth == width && sceneHeight == height) {
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
        return true;
    }
    if (!sceneFbo) {
        glGenFramebuffers(1, &sceneFbo);
        glGenTextures(1, &sceneColor);
        glGenRenderbuffers(1, &sceneDepth);
    }
    if (smoothEdges && !edgeProgram) {
        glGenVertexArrays(1, &edgeVao);
        edgeProgram = Link("", kEdgeVertexShader, kEdgeFragmentShader);
        edgeTexel = glGetUniformLocation(edgeProgram, "uTexel");
        glUseProgram(edgeProgram);
        glUniform1i(glGetUniformLocation(edgeProgram, "uScene"), 0);
        current = nullptr;
    }
    sceneWidth = width;
    sceneHeight = height;
    // Sampled as the other textures are (linear, clamped), so the driver makes no sampler variant for it.
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, sceneWidth, sceneHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, sceneWidth, sceneHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) return true;
    Log::Warning("no buffer to draw the scene into; it is drawn with hard edges at the window's size");
    FreeSceneBuffer();
    smoothEdges = false;
    sceneScale = 1;
    scaleFloor = 1;
    return false;
}

void GlRenderer::PresentScene() {
    const ScreenFrame window = Screen::Frame();
    if (sceneScale < 1 || !edgeProgram) {
        // Stretched to the window, filtered: softer, and its edges with it.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, window.windowWidth, window.windowHeight,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, sceneWidth, sceneHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    SetBlend(BlendMode::Opaque);
    glUseProgram(edgeProgram);
    current = nullptr;
    glUniform2f(edgeTexel, 1.0f / static_cast<float>(sceneWidth), 1.0f / static_cast<float>(sceneHeight));
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glBindVertexArray(edgeVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);  // not in the stats: they count what the scene and the UI draw
}

void GlRenderer::FreeSceneBuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &sceneFbo);
    glDeleteTextures(1, &sceneColor);
    glDeleteRenderbuffers(1, &sceneDepth);
    glDeleteVertexArrays(1, &edgeVao);
    if (edgeProgram) glDeleteProgram(edgeProgram);
    sceneFbo = sceneColor = sceneDepth = edgeVao = edgeProgram = 0;
    sceneWidth = sceneHeight = 0;
}

}  // namespace engine
