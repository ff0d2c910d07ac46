/*
 * Checks what a render frame gathers from a scene: the camera, the lights, the mesh items, the
 * batches of quads, and the order in which they are to be drawn. Each test builds a small scene,
 * calls Collect, and reads the frame's public lists, so no graphics device is involved. Opaque
 * items go in one list; blended ones go in another that refers by index to either a mesh or a
 * batch. The same frame is collected repeatedly, and each Collect must replace what the last one
 * left. Screen size, window and ambient light are global, so the tests that change them put them
 * back.
 */
#include "engine/render/render_frame.hpp"

#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/scene_lighting.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "screen_size.hpp"
#include "support/engine_fixture.hpp"

using engine::BlendMode;
using engine::Material;
using engine::RenderFrame;
using engine::Vector3;

namespace {

// Gives every test a tagged main camera at z = -10 looking along +z, so an object's distance in
// front of it is its z plus 10.
class RenderFrameTest : public testing_support::EngineFixture {
  protected:
    RenderFrameTest() {
        engine::SceneObject& cam = World().CreateObject("Main Camera");
        cam.SetTag(engine::Camera::kMainCameraTag);
        camera = &cam.AddComponent<engine::Camera>();
        cam.GetTransform().SetPosition({0, 0, -10});
    }
    // Returns the renderer so that a test can change one property of it in the same statement.
    engine::MeshRenderer& Box(const char* name, Vector3 at, std::shared_ptr<Material> material) {
        engine::SceneObject& o = World().CreateObject(name);
        o.GetTransform().SetPosition(at);
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::PrimitiveMesh::Box();
        r.SetMaterial(std::move(material));
        return r;
    }
    // Lists the blended drawables in drawing order by material name. Each entry's index points
    // into meshes or batches depending on isMesh, and the look's key is the address of its
    // material, or null, which is listed as "batch".
    std::vector<std::string> BlendedNames() const {
        std::vector<std::string> names;
        for (const auto& b : frame.blended) {
            const auto& look = b.isMesh ? frame.meshes[b.index].look : frame.batches[b.index].look;
            names.push_back(look.key ? static_cast<const Material*>(look.key)->name : "batch");
        }
        return names;
    }
    // As a member this is set before the constructor body makes the camera, and put back after the
    // frame is gone.
    render_test::ScreenSize screen{540, 960};
    engine::Camera* camera = nullptr;
    RenderFrame frame;
};

TEST_F(RenderFrameTest, OnlyActiveEnabledRenderersAreDrawn) {
    Box("shown", {0, 0, 0}, Material::Lit("a", {}));
    Box("hidden", {0, 0, 0}, Material::Lit("b", {})).Owner().SetActive(false);
    Box("disabled", {0, 0, 0}, Material::Lit("c", {})).SetEnabled(false);
    engine::MeshRenderer& doomed = Box("doomed", {0, 0, 0}, Material::Lit("d", {}));
    // No frame runs between this and Collect, so an object must drop out of the picture as soon as
    // it is destroyed.
    World().Destroy(doomed.Owner());
    Box("empty", {0, 0, 0}, nullptr).mesh = nullptr;
    frame.Collect(World());
    ASSERT_EQ(frame.meshes.size(), 1u);
    EXPECT_EQ(static_cast<const Material*>(frame.meshes[0].look.key)->name, "a");
    EXPECT_EQ(frame.opaque.size(), 1u);
}

TEST_F(RenderFrameTest, CameraAndLightComeFromTheScene) {
    frame.Collect(World());
    EXPECT_TRUE(frame.hasCamera);
    EXPECT_EQ(frame.viewport, (engine::Rect{0, 0, 540, 960}));
    EXPECT_EQ(frame.cameraPosition, Vector3(0, 0, -10));
    EXPECT_EQ(frame.lightColor, engine::Color::Black()) << "no light: only the ambient lights the scene";

    engine::SceneObject& sun = World().CreateObject("sun");
    auto& light = sun.AddComponent<engine::Light>();
    light.color = {1, 0.5f, 0.25f, 1};
    light.intensity = 2;
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    frame.Collect(World());
    // The intensity scales the colour but not the alpha: (1, 0.5, 0.25) * 2 = (2, 1, 0.5).
    EXPECT_EQ(frame.lightColor, (engine::Color{2, 1, 0.5f, 1}));
    EXPECT_NEAR(frame.lightDirection.y, -1, 1e-5f) << "pitched 90 degrees down";

    // The camera is looked up on every Collect, so switching it off shows in the next frame
    // collected.
    camera->Owner().SetActive(false);
    frame.Collect(World());
    EXPECT_FALSE(frame.hasCamera);
    EXPECT_TRUE(frame.meshes.empty());
}

// Each role takes the first enabled light of that role, whatever the order they were made in, and
// the ambient hemisphere comes from the scene's lighting.
TEST_F(RenderFrameTest, KeyAndRimLightsAreResolvedByRole) {
    const engine::Color sky{0.4f, 0.4f, 0.5f, 1}, ground{0.3f, 0.2f, 0.1f, 1};
    // The ambient colours are static and outlive the test, so they are saved here and restored at
    // the end. Checks in between should stay EXPECT, since a failed ASSERT would return before the
    // restore.
    const engine::Color oldSky = engine::SceneLighting::ambient, oldGround = engine::SceneLighting::groundAmbient;
    engine::SceneLighting::ambient = sky;
    engine::SceneLighting::groundAmbient = ground;
    auto light = [this](const char* name, engine::LightRole role, Vector3 angles, float intensity) -> engine::Light& {
        engine::SceneObject& o = World().CreateObject(name);
        o.GetTransform().SetEulerAngles(angles);
        auto& l = o.AddComponent<engine::Light>();
        l.role = role;
        l.color = {0.5f, 1, 0.25f, 1};
        l.intensity = intensity;
        return l;
    };
    // Made first and by far the brightest, so it would win if disabled lights were not passed
    // over.
    engine::Light& offRim = light("offRim", engine::LightRole::Rim, {0, 90, 0}, 9);
    offRim.SetEnabled(false);
    light("rim", engine::LightRole::Rim, {0, 180, 0}, 2);
    light("key", engine::LightRole::Key, {90, 0, 0}, 1);
    frame.Collect(World());
    EXPECT_EQ(frame.lightColor, (engine::Color{0.5f, 1, 0.25f, 1}));
    EXPECT_NEAR(frame.lightDirection.y, -1, 1e-5f) << "the key light, not the rim light made before it";
    // (0.5, 1, 0.25) * 2; the disabled light's intensity of 9 would give (4.5, 9, 2.25).
    EXPECT_EQ(frame.rimColor, (engine::Color{1, 2, 0.5f, 1})) << "the enabled rim light";
    EXPECT_NEAR(frame.rimDirection.z, -1, 1e-5f) << "turned round: shining back at the camera";
    EXPECT_EQ(frame.ambient, sky);
    EXPECT_EQ(frame.groundAmbient, ground);

    // Both rim lights still exist, so the search has to ask for the enabled one; removing the
    // other would change nothing in the frame.
    World().Destroy(World().FindFirst<engine::Light>([](const engine::Light& l) {
                                return l.Enabled() && l.role == engine::LightRole::Rim;
                            })->Owner());
    RunFrames(1);
    frame.Collect(World());
    EXPECT_EQ(frame.rimColor, engine::Color::Black()) << "no enabled rim light: no rim";
    EXPECT_NE(frame.lightColor, engine::Color::Black());
    engine::SceneLighting::ambient = oldSky;
    engine::SceneLighting::groundAmbient = oldGround;
}

// Distances from the camera are 11 for near, 19 for far, 14 for middle and 5 for backdrop. The
// backdrop is nearest and would come last by depth, but its drawOrder of -1 outranks distance.
// Transparent and additive items share one ordering.
TEST_F(RenderFrameTest, BlendedDrawablesGoFarToNearAfterLowerSortingOrders) {
    Box("solid", {0, 0, 0}, Material::Lit("solid", {}));
    Box("near", {0, 0, 1}, Material::Unlit("near", {}, BlendMode::Transparent));
    Box("far", {0, 0, 9}, Material::Unlit("far", {}, BlendMode::Additive));
    Box("middle", {0, 0, 4}, Material::Unlit("middle", {}, BlendMode::Transparent));
    Box("backdrop", {0, 0, -5}, Material::Unlit("backdrop", {}, BlendMode::Transparent)).drawOrder = -1;
    frame.Collect(World());
    EXPECT_EQ(frame.opaque.size(), 1u);
    EXPECT_EQ(BlendedNames(), (std::vector<std::string>{"backdrop", "far", "middle", "near"}));
}

TEST_F(RenderFrameTest, SubMeshesTakeTheirSlotsAndMissingSlotsTheDefaultMaterial) {
    // The mesh is copied before its parts are changed, so the box that the renderer was given is
    // left as it was.
    auto mesh = std::make_shared<engine::Mesh>(*engine::PrimitiveMesh::Box());
    // Each part is a first index and a count. A box has 6 faces * 2 triangles * 3 = 36 indices, so
    // this cuts it in half; with just one material set, the second half has no slot of its own.
    mesh->subMeshes = {{0, 18}, {18, 18}};
    engine::MeshRenderer& r = Box("two", {0, 0, 0}, Material::Lit("first", {}));
    r.mesh = mesh;
    frame.Collect(World());
    ASSERT_EQ(frame.meshes.size(), 2u);
    EXPECT_EQ(frame.meshes[0].range.firstIndex, 0u);
    EXPECT_EQ(frame.meshes[1].range.firstIndex, 18u);
    EXPECT_EQ(frame.meshes[1].look.key, RenderFrame::DefaultMaterial().get());
}

TEST_F(RenderFrameTest, ParticlesAreCameraFacingQuadsInOneBatch) {
    auto& fx = World().CreateObject("fx").AddComponent<engine::ParticleEffect>();
    // A constant size of 2 puts every corner exactly 1 to the side of its particle, which the loop
    // below measures.
    fx.startSize = fx.endSize = 2;
    RunFrames(5);
    ASSERT_GT(fx.ParticleCount(), 0);
    frame.Collect(World());
    ASSERT_EQ(frame.batches.size(), 1u);
    EXPECT_EQ(frame.vertices.size(), 4u * static_cast<size_t>(fx.ParticleCount()));
    EXPECT_EQ(frame.batches[0].indexCount, 6u * static_cast<size_t>(fx.ParticleCount()));
    // A look holds the address of the shared pointer to its texture, not a copy, so addresses are
    // compared here.
    EXPECT_EQ(frame.batches[0].look.texture, &RenderFrame::ParticleTexture());
    const auto& p = fx.Particles()[0];
    for (int i = 0; i < 4; ++i) {
        const Vector3 offset = frame.vertices[static_cast<size_t>(i)].position - p.position;
        EXPECT_NEAR(offset.z, 0, 1e-5f) << "a camera looking along +z sees the quad face on";
        EXPECT_NEAR(std::abs(offset.x), 1, 1e-5f);
    }
}

TEST_F(RenderFrameTest, SpritesAreSizedByPixelsPerUnitAroundTheirPivot) {
    auto texture = std::make_shared<engine::Texture>();
    texture->width = 400;
    texture->height = 200;
    texture->rgba.resize(400 * 200 * 4);
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = texture;
    // The right half of the texture's lower rows: u from 200 / 400 = 0.5 to 1, v from 0 to 100 /
    // 200 = 0.5. At 100 pixels to a unit it measures 2 by 1.
    sprite->rect = {200, 0, 200, 100};
    // The pivot is the middle of the bottom edge, so the quad spans x from -1 to 1 and y from 0 to
    // 1 about the object.
    sprite->pivot = {0.5f, 0};
    engine::SceneObject& bg = World().CreateObject("Bg");
    bg.GetTransform().SetPosition({0, 0, 20});
    auto& r = bg.AddComponent<engine::SpriteRenderer>();
    r.SetSprite(sprite);
    r.flipX = true;
    EXPECT_EQ(r.Size(), engine::Vector2(2, 1));
    frame.Collect(World());
    ASSERT_EQ(frame.vertices.size(), 4u);
    EXPECT_EQ(frame.vertices[0].position, Vector3(-1, 0, 20));
    EXPECT_EQ(frame.vertices[2].position, Vector3(1, 1, 20));
    EXPECT_EQ(frame.vertices[0].uv, engine::Vector2(1, 0)) << "flipped: the left edge shows the rect's right";
    EXPECT_EQ(frame.vertices[2].uv, engine::Vector2(0.5f, 0.5f));
    EXPECT_EQ(frame.batches[0].look.texture, &sprite->texture);
    // A renderer without a sprite must add no vertices, and those of the previous Collect must be
    // gone too.
    r.SetSprite(nullptr);
    frame.Collect(World());
    EXPECT_TRUE(frame.vertices.empty());
}

TEST_F(RenderFrameTest, TextIsABlendedMeshOfTheFontAtlasSeenFromBothSides) {
    auto& text = World().CreateObject("textBoss").AddComponent<engine::TextMesh>();
    text.SetText("Hi");
    frame.Collect(World());
    ASSERT_EQ(frame.meshes.size(), 1u);
    const auto& item = frame.meshes[0];
    EXPECT_EQ(item.look.blend, BlendMode::Transparent);
    EXPECT_FALSE(item.look.lit);
    // Drawing back faces as well is what makes the text visible from behind.
    EXPECT_FALSE(item.cull);
    EXPECT_EQ(item.look.texture, &text.UsedFont()->Atlas());
    EXPECT_EQ(frame.blended.size(), 1u);
}

}  // namespace

namespace {

// In a window wider than the screen the camera's picture covers the whole window: what the camera
// puts at a screen point lands at that point of the screen where it lies in the window, and the
// drawables kept for the window's margins are drawn then only.
TEST_F(RenderFrameTest, AWindowWiderThanTheScreenShowsTheSameViewPastItsEdges) {
    Box("around", {0, 0, 5}, Material::Unlit("around", {}, BlendMode::Transparent)).aroundScreenOnly = true;
    frame.Collect(World());
    EXPECT_EQ(BlendedNames(), std::vector<std::string>{}) << "no margins, nothing drawn for them";

    // A 9:16 screen as tall as the 540 pixel window is about 304 wide, which leaves (960 - 304) /
    // 2 = 328 pixels on either side.
    engine::Screen::ShowIn(engine::ScreenFrame::Fit(960, 540, 9.0f / 16.0f));
    frame.Collect(World());
    EXPECT_EQ(BlendedNames(), std::vector<std::string>{"around"});
    EXPECT_EQ(frame.viewport, (engine::Rect{0, 0, 960, 540}));
    for (const Vector3 world : {Vector3(0, 0, 0), Vector3(2, 3, 4), Vector3(-1.5f, -4, 2)}) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        // Projects the point by hand: dividing by w gives -1 to 1, which is then scaled to the
        // window's 960 by 540 pixels.
        const glm::vec4 clip = frame.projection * frame.view * glm::vec4(world, 1);
        const engine::Vector2 window((clip.x / clip.w + 1) * 0.5f * 960, (clip.y / clip.w + 1) * 0.5f * 540);
        // The screen starts 328 pixels in from the window's left edge but fills its full height,
        // so x is shifted and y is not.
        EXPECT_NEAR(window.x, screen.x + 328, 0.01f) << world.x << "," << world.y << "," << world.z;
        EXPECT_NEAR(window.y, screen.y, 0.01f) << world.x << "," << world.y << "," << world.z;
    }
    // ScreenSize restores just the width, height and dpi, so the window has to be left here or
    // later tests would still be drawn in it.
    engine::Screen::LeaveWindow();
}

// A drawable on top comes after every other, nearer or not, and says it is to be drawn so.
TEST_F(RenderFrameTest, DrawablesOnTopComeLastWhateverTheirDepth) {
    Box("near", {0, 0, -5}, Material::Unlit("near", {}, BlendMode::Transparent));
    Box("far on top", {0, 0, 5}, Material::Unlit("far on top", {}, BlendMode::Transparent)).onTop = true;
    // Needs no blending, yet it joins the blended list, because the opaque list is drawn too early
    // for it to end up on top.
    Box("opaque on top", {0, 0, 3}, Material::Lit("opaque on top", {})).onTop = true;
    Box("far", {0, 0, 6}, Material::Unlit("far", {}, BlendMode::Transparent));
    frame.Collect(World());
    // The distances are 16 and 5, then 15 and 13 for the two on top: each group runs from far to
    // near, and the groups do not mix.
    EXPECT_EQ(BlendedNames(), (std::vector<std::string>{"far", "near", "far on top", "opaque on top"}));
    EXPECT_TRUE(frame.opaque.empty()) << "an opaque drawable on top is drawn with those on top";
    EXPECT_FALSE(frame.blended[1].onTop);
    EXPECT_TRUE(frame.blended[2].onTop);
}

}  // namespace
