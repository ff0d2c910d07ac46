// The GL back end on SDL's offscreen video driver (Mesa through EGL), so no display is needed.
#include "engine/render/gl_renderer.hpp"

#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/app/window.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "support/engine_fixture.hpp"

namespace {

class GlRendererTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        engine::WindowSettings settings;
        settings.width = settings.height = 64;
        settings.vsync = false;
        try {
            window = std::make_unique<engine::Window>(settings);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no GL window: " << e.what();
        }
        engine::SceneObject& cam = World().CreateObject("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        cam.AddComponent<engine::Camera>().backgroundColor = engine::Color::Black();
        cam.GetTransform().SetPosition({0, 0, -10});
        // A white square turned about the view axis: every edge slants across the pixels.
        engine::SceneObject& square = World().CreateObject("square");
        square.GetTransform().SetEulerAngles({0, 0, 20});
        auto& r = square.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::PrimitiveMesh::Quad({5, 5});
        r.SetMaterial(engine::Material::Unlit("white", engine::Color::White()));
    }
    // Draws the scene and counts the pixels between black and white: the smoothed edge.
    int EdgePixels(engine::GlRenderer& renderer) {
        renderer.Render(World(), false);
        int w = 0, h = 0;
        const std::vector<uint8_t> pixels = renderer.ReadPixels(w, h);
        int between = 0, white = 0;
        for (size_t i = 0; i < pixels.size(); i += 4) {
            between += pixels[i] > 10 && pixels[i] < 245;
            white += pixels[i] >= 245;
        }
        EXPECT_GT(white, 64 * 64 / 8) << "the square is drawn";
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return between;
    }
    std::unique_ptr<engine::Window> window;
};

// Smoothed, the square's slanting edges are blends of it and the background, from the second frame
// on (the first is not held up by the edge pass's shaders); asked for hard edges, each pixel is one
// or the other. Unless told, a software driver draws hard edges, a GPU smooths them.
TEST_F(GlRendererTest, TheScenesEdgesAreSmoothedUnlessAskedNotTo) {
    engine::GlRenderer smooth(true);
    EXPECT_TRUE(smooth.SmoothsEdges());
    EXPECT_EQ(EdgePixels(smooth), 0) << "the first frame";
    EXPECT_GT(EdgePixels(smooth), 20) << "edge pixels are blends";
    smooth.ReleaseGpu();

    engine::GlRenderer hard(false);
    EXPECT_FALSE(hard.SmoothsEdges());
    EXPECT_EQ(EdgePixels(hard), 0) << "drawn straight into the framebuffer";
    hard.ReleaseGpu();

    engine::GlRenderer byDriver;
    const std::string name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    EXPECT_EQ(byDriver.SoftwareDriver(),
              name.find("llvmpipe") != std::string::npos || name.find("softpipe") != std::string::npos)
        << name;
    EdgePixels(byDriver);
    if (byDriver.SoftwareDriver())
        EXPECT_EQ(EdgePixels(byDriver), 0) << "hard edges on " << name;
    else
        EXPECT_GT(EdgePixels(byDriver), 20) << "smooth edges on " << name;
    byDriver.ReleaseGpu();
}

// From the mean time of the last frames: down while over the budget, a step or as far as the time
// says at once (its pixels), never below the floor; up a step once well under it, never past the
// window's own size; else kept.
TEST(SceneScaleTest, StepsDownWhileOverTheBudgetAndUpOnceWellUnder) {
    struct Case {
        float scale, floor;
        double meanSeconds;
        float next;
    } cases[] = {
        {1.0f, 0.5f, 0.0085, 0.875f},  // just over: a step down
        {1.0f, 0.5f, 0.020, 0.625f},   // well over: as far as the time says
        {1.0f, 0.5f, 0.200, 0.5f},     // far over: to the floor
        {0.5f, 0.5f, 0.020, 0.5f},     // over, at the floor: kept
        {0.625f, 0.5f, 0.009, 0.5f},   // just over: a step down
        {0.5f, 0.5f, 0.006, 0.5f},     // under, not well under: kept
        {0.5f, 0.5f, 0.002, 0.625f},   // well under: up
        {1.0f, 0.5f, 0.002, 1.0f},     // well under, at the window's size: kept
        {1.0f, 1.0f, 0.050, 1.0f},     // the floor is the window's size: never scaled
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(engine::NextSceneScale(c.scale, c.floor, c.meanSeconds), c.next)
            << c.scale << " at " << c.meanSeconds << " s";
}

}  // namespace
