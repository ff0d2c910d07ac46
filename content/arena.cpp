#include "content/arena.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/looks.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/render_frame.hpp"
#include "engine/render/scene_lighting.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "game/game_constants.hpp"
#include "game/game_play.hpp"

namespace content {
namespace {

using engine::Color;
using engine::SceneObject;
using engine::Vector3;

constexpr Vector3 kCameraPosition{0, 4.3f, -10.5f};
constexpr Vector3 kCameraTarget{0, 3.8f, 0};
constexpr float kBackdropZ = 3.0f;
constexpr int kBackdropHeightPixels = 456;

Color Shade(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

// A small room: a warm back wall with a brick pattern and a skirting, darker towards the corners.
std::shared_ptr<engine::Sprite> Backdrop(const char* name, int width) {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = name;
    texture->width = width;
    texture->height = kBackdropHeightPixels;
    texture->rgba.resize(static_cast<size_t>(width) * kBackdropHeightPixels * 4);
    const int floorRow = kBackdropHeightPixels * 7 / 40;  // where the floor meets the wall
    for (int y = 0; y < kBackdropHeightPixels; ++y) {
        for (int x = 0; x < width; ++x) {
            const float u = (x + 0.5f) / width - 0.5f, v = (y + 0.5f) / kBackdropHeightPixels;
            const float vignette = 1 - 0.9f * (u * u) - 0.25f * (v - 0.5f) * (v - 0.5f);
            Color c;
            if (y < floorRow) {
                c = {0.36f, 0.27f, 0.22f, 1};  // floor boards, seen beyond the floor's edge
            } else if (y < floorRow + 8) {
                c = {0.22f, 0.16f, 0.14f, 1};  // skirting
            } else {
                const int row = (y - floorRow) / 14;
                const int brickX = (x + (row % 2) * 14) % 28, brickY = (y - floorRow) % 14;
                const bool mortar = brickX < 2 || brickY < 2;
                c = mortar ? Color{0.55f, 0.47f, 0.42f, 1} : Color{0.66f, 0.36f, 0.28f, 1};
                c = Shade(c, 0.85f + 0.15f * v);
            }
            c = Shade(c, vignette);
            uint8_t* p = &texture->rgba[(static_cast<size_t>(y) * width + x) * 4];
            p[0] = static_cast<uint8_t>(std::clamp(c.r, 0.0f, 1.0f) * 255);
            p[1] = static_cast<uint8_t>(std::clamp(c.g, 0.0f, 1.0f) * 255);
            p[2] = static_cast<uint8_t>(std::clamp(c.b, 0.0f, 1.0f) * 255);
            p[3] = 255;
        }
    }
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->texture = texture;
    sprite->rect = {0, 0, static_cast<float>(width), static_cast<float>(kBackdropHeightPixels)};
    // Fills the camera's height at the backdrop's depth.
    const float distance = kBackdropZ - kCameraPosition.z;
    const float visibleHeight = 2 * distance * std::tan(glm::radians(30.0f));
    sprite->pixelsPerUnit = kBackdropHeightPixels / visibleHeight;
    return sprite;
}

SceneObject& Solid(engine::World& world, const char* name, Vector3 centre, Vector3 size,
                   std::shared_ptr<engine::Material> look) {
    SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetPosition(centre);
    o.AddComponent<engine::BoxCollider>(size);
    if (look) {
        auto& r = o.AddComponent<engine::MeshRenderer>();
        r.mesh = engine::PrimitiveMesh::Box(size);
        r.SetMaterial(std::move(look));
    }
    return o;
}

SceneObject& Marker(engine::World& world, const std::string& name, Vector3 at,
                    engine::Transform* parent = nullptr) {
    SceneObject& o = world.CreateObject(name, parent);
    if (parent)
        o.GetTransform().SetLocalPosition(at);
    else
        o.GetTransform().SetPosition(at);
    return o;
}

engine::ParticleEffect& Effect(SceneObject& o, Color start, Color end, engine::BlendMode blend) {
    auto& effect = o.AddComponent<engine::ParticleEffect>();
    effect.startColor = start;
    effect.endColor = end;
    effect.SetMaterial(engine::Material::Unlit(o.Name() + "Particles", Color::White(), blend));
    effect.GetMaterial()->texture = engine::RenderFrame::ParticleTexture();
    return effect;
}

// The dialog bubble: a white panel with a tail pointing down at the boss, and the line in it.
void Bubble(engine::World& world, Arena& arena) {
    SceneObject& bubble = world.CreateObject("textBoss");
    bubble.GetTransform().SetPosition({0, 6.4f, 0.23f});
    auto white = engine::Material::Unlit("bubble", {1, 1, 1, 0.95f}, engine::BlendMode::Transparent);
    SceneObject& panel = world.CreateObject("bubblePanel", &bubble.GetTransform());
    auto& panelRenderer = panel.AddComponent<engine::MeshRenderer>();
    panelRenderer.mesh = engine::PrimitiveMesh::Quad({4.6f, 1.4f});
    panelRenderer.SetMaterial(white);
    SceneObject& tail = world.CreateObject("bubbleTail", &bubble.GetTransform());
    tail.GetTransform().SetLocalPosition({-0.6f, -1.0f, 0.01f});
    tail.GetTransform().SetLocalEulerAngles({0, 0, 160});
    auto& tailRenderer = tail.AddComponent<engine::MeshRenderer>();
    tailRenderer.mesh = engine::PrimitiveMesh::Cone(0.3f, 0.7f, 3);
    tailRenderer.SetMaterial(white);
    SceneObject& line = world.CreateObject("txtDialog", &bubble.GetTransform());
    line.GetTransform().SetLocalPosition({0, 0, -0.02f});
    auto& text = line.AddComponent<engine::TextMesh>();
    text.lineHeight = 0.42f;
    text.color = {0.1f, 0.07f, 0.06f, 1};
    arena.textBoss = bubble;
    arena.txtDialog = text;
}

// Bee stings stuck in the boss: a few striped bees with their stings in, shown after a bee hit.
SceneObject& Stings(engine::World& world, const char* name, engine::Transform& bone, Vector3 at, int count) {
    SceneObject& group = Marker(world, name, at, &bone);
    auto yellow = engine::Material::Lit("beeStripe", {0.98f, 0.78f, 0.1f, 1});
    auto black = engine::Material::Lit("beeBlack", {0.08f, 0.07f, 0.05f, 1});
    for (int i = 0; i < count; ++i) {
        SceneObject& bee =
            world.CreateObject(std::string(name) + "Bee" + std::to_string(i), &group.GetTransform());
        bee.GetTransform().SetLocalPosition({0.22f * (i - (count - 1) / 2.0f), 0.12f * (i % 2), -0.05f});
        bee.GetTransform().SetLocalEulerAngles({90, 0, 25.0f * (i - 1)});
        auto& body = bee.AddComponent<engine::MeshRenderer>();
        body.mesh = engine::PrimitiveMesh::Capsule(0.07f, 0.22f, 10, 4);
        body.SetMaterial(yellow);
        SceneObject& sting = world.CreateObject("sting", &bee.GetTransform());
        sting.GetTransform().SetLocalPosition({0, 0.14f, 0});
        auto& stingRenderer = sting.AddComponent<engine::MeshRenderer>();
        stingRenderer.mesh = engine::PrimitiveMesh::Cone(0.03f, 0.1f, 6);
        stingRenderer.SetMaterial(black);
    }
    group.SetActive(false);
    return group;
}

}  // namespace

void AddBackdrops(ContentCatalog& catalog) {
    catalog.Add(Backdrop("BgSmall", 264));
    catalog.Add(Backdrop("BgLarge", 350));
}

Arena BuildArena(engine::World& world, const ContentCatalog& catalog) {
    Arena arena;
    SceneObject& camera = world.CreateObject("Main Camera");
    camera.SetTag(engine::Camera::kMainCameraTag);
    camera.AddComponent<engine::Camera>();
    camera.GetTransform().SetPosition(kCameraPosition);
    camera.GetTransform().LookAt(kCameraTarget);
    arena.camera = camera;

    SceneObject& light = world.CreateObject("Key Light");
    light.AddComponent<engine::Light>().intensity = 1.05f;
    light.GetTransform().SetEulerAngles({40, -25, 0});
    engine::SceneLighting::ambient = {0.32f, 0.30f, 0.34f, 1};

    SceneObject& backdrop = world.CreateObject("Background");
    backdrop.GetTransform().SetPosition({0, kCameraTarget.y, kBackdropZ});
    auto& picture = backdrop.AddComponent<engine::SpriteRenderer>();
    picture.SetSprite(catalog.FindSprite("BgSmall"));
    auto& play = backdrop.AddComponent<GamePlay>();
    play.Bg = picture;
    play.BgSmall = catalog.FindSprite("BgSmall");
    play.BgLarge = catalog.FindSprite("BgLarge");
    arena.backdrop = backdrop;

    auto boards = engine::Material::Lit("floor", {0.48f, 0.36f, 0.28f, 1});
    SceneObject& floor = Solid(world, "Floor", {0, -0.5f, -2.0f}, {2 * Arena::kWallX + 3, 1, 10}, boards);
    floor.SetTag("Ground");
    // Its own layer: the projectiles meet the floor but pass the walls, which keep the ragdoll in.
    floor.SetLayer(Layers::Ground);
    arena.floor = floor;
    // Walls are unseen: the backdrop shows the room, the colliders keep the boss in the picture.
    Solid(world, "WallLeft", {-Arena::kWallX - 1, 5, 0}, {2, 14, 6}, nullptr);
    Solid(world, "WallRight", {Arena::kWallX + 1, 5, 0}, {2, 14, 6}, nullptr);
    Solid(world, "WallBack", {0, 5, 2.5f}, {2 * Arena::kWallX + 4, 14, 1}, nullptr);
    Solid(world, "WallFront", {0, 5, -2.5f}, {2 * Arena::kWallX + 4, 14, 1}, nullptr);
    Solid(world, "Ceiling", {0, Arena::kCeilingY + 1, 0}, {2 * Arena::kWallX + 4, 2, 6}, nullptr);
    for (auto [name, at] :
         {std::pair{"GroundUp", Vector3(0, Arena::kCeilingY, 0)}, std::pair{"GroundDown", Vector3(0, 0, 0)},
          std::pair{"GroundLeft", Vector3(-Arena::kWallX, 2, 0)},
          std::pair{"GroundRight", Vector3(Arena::kWallX, 2, 0)}})
        arena.grounds.push_back(Marker(world, name, at));

    arena.posStartBoss = Marker(world, "posStartBoss", {0, 0, 0}).GetTransform();
    arena.posStart = Marker(world, "posStart", {0, 1.2f, -3.5f});
    arena.followBossTrans = Marker(world, "followBossTrans", {0, 1.6f, 0}).GetTransform();

    arena.boss = BuildBossRig(world, catalog, arena.posStartBoss->Position());
    engine::Transform& pelvis = arena.boss.Bone("Pelvis");
    engine::Transform& chest = arena.boss.Bone("Chest");
    arena.bossBoxMiddle = Marker(world, "bossBoxMiddle", {0, 0.2f, 0}, &pelvis).GetTransform();
    arena.lightingObj = Marker(world, "lightingObj", {0, 0.45f, -0.3f}, &chest);

    SceneObject& smoke = Marker(world, "bossSmoke", {0, 0.3f, -0.2f}, &chest);
    smoke.GetTransform().SetLocalEulerAngles({-90, 0, 0});
    auto& puff =
        Effect(smoke, {0.25f, 0.23f, 0.22f, 0.7f}, {0.5f, 0.5f, 0.5f, 0}, engine::BlendMode::Transparent);
    puff.emissionRate = 18;
    puff.lifetime = 1.6f;
    puff.speed = 1.2f;
    puff.spreadAngle = 25;
    puff.startSize = 0.4f;
    puff.endSize = 1.3f;
    puff.gravity = -0.05f;
    smoke.SetActive(false);
    arena.bossSmoke = smoke;

    SceneObject& glow = Marker(world, "fxLightingDot", {0, 0.45f, -0.35f}, &chest);
    auto& sparks = Effect(glow, {0.6f, 0.85f, 1, 1}, {0.3f, 0.5f, 1, 0}, engine::BlendMode::Additive);
    sparks.emissionRate = 40;
    sparks.lifetime = 0.35f;
    sparks.speed = 1.5f;
    sparks.spreadAngle = 180;
    sparks.startSize = 0.35f;
    sparks.endSize = 0.05f;
    glow.SetActive(false);
    arena.fxLightingDot = glow;

    arena.stringedParent = Stings(world, "stringedParent", chest, {0, 0.5f, -0.42f}, 3).GetTransform();
    arena.stringedHand =
        Stings(world, "stringedHand", arena.boss.Bone("LowerArm_R"), {0, -0.4f, -0.1f}, 1).GetTransform();
    Bubble(world, arena);
    return arena;
}

}  // namespace content
