#pragma once

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_frame.hpp"
#include "engine/render/ui_draw_list.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class DebugOverlay;

// The scene's next scale on a software driver, from the mean time its recent frames took: down
// while over its share of a 60 fps frame, by a step or as far as the time says it must (never below
// `floor`), up a step once well under it.
float NextSceneScale(float scale, float floor, double meanSeconds);

// The OpenGL 3.3 core back end: each frame it draws the 3D scene (opaque meshes grouped by mesh
// and material, then blended drawables far to near), then the UI of every UiDrawSource system in
// the order they were added, then the debug overlay, into the current framebuffer at the screen's
// size. Meshes that follow one another with the same mesh and shading are one instanced draw (each
// instance has its own transform and colour); neighbouring blended batches that look the same are
// one draw. Skinned meshes are drawn one by one. With smooth edges the scene is drawn into a picture
// of its own, then into the framebuffer by an edge pass that blends each pixel on an edge along it
// (multisampling costs too much on Mesa's software driver; see the README), from the second frame
// on; without a buffer to draw into it draws straight into the framebuffer. Added to the world only
// when there is a window; it needs the window's context current from construction until ReleaseGpu().
class GlRenderer : public WorldSystem {
  public:
    static constexpr SystemPlace kPlace = SystemPlace::Renderer;
    struct Stats {
        int drawCalls = 0;
        int triangles = 0;
        int meshInstances = 0;  // meshes drawn, by instanced draws or alone
    };

    // Unless told, the edges are smoothed where the driver draws on a GPU: on a software driver the
    // edge pass costs as much as the rest of the scene.
    explicit GlRenderer(std::optional<bool> smoothEdges = std::nullopt);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Draw(World& world) override { Render(world, true); }
    // Draws the world as it is now; the overlay only when asked (screenshots leave it out).
    void Render(World& world, bool withOverlay);
    void SetOverlay(DebugOverlay* value) { overlay = value; }

    // Frees every GPU object while the context is still current; drawing does nothing afterwards.
    void ReleaseGpu();

    // The framebuffer as RGBA, first row at the top, opaque.
    std::vector<uint8_t> ReadPixels(int& width, int& height) const;
    bool SaveScreenshot(const std::string& path) const;

    // Whether the scene's edges are smoothed: false when asked not to or when the driver cannot.
    bool SmoothsEdges() const { return smoothEdges; }
    // Whether the driver draws on the CPU (Mesa's llvmpipe, softpipe or swrast).
    bool SoftwareDriver() const { return software; }
    // The scene's resolution over the window's. On a software driver it is lowered, step by step,
    // while the scene takes more than its share of a 60 fps frame, and raised again once it takes
    // far less; never below the height the game is laid out for (960 pixels), and what lies on top
    // (the bubble's text) and the UI are drawn at the window's own.
    float SceneScale() const { return sceneScale; }
    const Stats& LastStats() const { return stats; }
    const RenderFrame& LastFrame() const { return frame; }

  private:
    struct GpuMesh {
        uint32_t vao = 0, vbo = 0, ebo = 0;
        uint32_t version = 0;
        uint64_t lastUsed = 0;
    };
    struct GpuTexture {
        uint32_t id = 0;
        uint32_t version = 0;
        std::weak_ptr<Texture> owner;
        bool opaque = false;  // every texel
    };
    struct Program;
    // One GL draw of the scene: instances [first, first + count) of frame.meshes[item], or, for a
    // batch, indices [first, first + count) of sceneIndices drawn with frame.batches[item]'s look.
    struct SceneDraw {
        bool isBatch = false;
        uint32_t item = 0;
        uint32_t first = 0;
        uint32_t count = 0;
        bool onTop = false;
    };
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
        Color tint;
    };

    const GpuMesh& MeshOnGpu(const Mesh& mesh);
    uint32_t TextureOnGpu(const std::shared_ptr<Texture>* texture);
    // Whether a blended draw with that texture (or none) whose least alpha (tint times vertex
    // colour) is `alpha` hides what lies under it wholly, so it can be drawn without blending: the
    // same pixels for less work on each.
    bool Covers(const std::shared_ptr<Texture>* texture, float alpha);
    void Use(Program& program);
    // Use, with this frame's camera and lights.
    void UseInScene(Program& program);
    Program& Skinned();
    // The unlit program for a draw with that texture, or none.
    Program& Unlit(const std::shared_ptr<Texture>* texture);
    void ApplyLook(const RenderFrame::Look& look);
    void PlanScene();
    void DrawMeshes(const SceneDraw& draw);
    // Draws the scene into the bound framebuffer, or into its picture, then presents that.
    void DrawScene(bool throughPicture);
    void SetSceneViewport(float scale);
    void DrawRange(size_t from, size_t to);
    // From the time the scene took this frame, the next frames' scale.
    void ChooseScale(double seconds);
    void DrawUi(World& world);
    // Dims what the window shows beside the screen.
    void ShadeMargins();
    // Flat triangles in pixels of `target`, a part of the window.
    void DrawFlat(const UiDrawList& list, Rect target);
    // Binds the buffer the scene is drawn into, (re)made at the window's size times the scene's
    // scale; false when the scene is drawn straight into the framebuffer, and, with smooth edges and
    // scaling turned off, when the driver cannot make one.
    bool BindSceneBuffer();
    // Draws the scene's picture into the framebuffer through the edge pass, or stretched.
    void PresentScene();
    void FreeSceneBuffer();
    // Every few hundred frames, frees the meshes not drawn since and the textures whose owner is gone.
    void Sweep();

    RenderFrame frame;
    UiDrawList uiList;
    UiDrawList marginList;
    std::vector<UiVertex> uiVertices;
    std::vector<uint32_t> uiIndices;
    struct UiRange {
        uint32_t first, count;
    };
    std::vector<UiRange> uiRanges;
    std::vector<SceneDraw> draws;
    size_t opaqueDraws = 0;  // draws before this one are opaque
    std::vector<Instance> instances;
    std::vector<uint32_t> sceneIndices;  // the batches' indices in drawing order
    std::unordered_map<uint64_t, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unique_ptr<Program> plain;
    std::unique_ptr<Program> unlit;
    std::unique_ptr<Program> untextured;  // and unlit
    std::unique_ptr<Program> skinned;
    Program* current = nullptr;
    uint32_t dynamicVao = 0, dynamicVbo = 0, dynamicEbo = 0;
    uint32_t instanceVbo = 0;
    uint32_t uiVao = 0, uiVbo = 0, uiEbo = 0;
    bool software = false;
    bool smoothEdges = true;
    float sceneScale = 1;
    float scaleFloor = 1;  // at the window's size; none but on a software driver
    double timedSeconds = 0;
    int timedFrames = 0;
    uint32_t sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
    uint32_t edgeProgram = 0, edgeVao = 0;
    int edgeTexel = -1;
    int sceneWidth = 0, sceneHeight = 0;
    uint64_t frameNumber = 0;
    DebugOverlay* overlay = nullptr;
    Stats stats;
    bool released = false;
};

}  // namespace engine
