#include "content/weapon_content.hpp"

#include <memory>
#include <stdexcept>
#include <string>

#include "content/effect_templates.hpp"
#include "content/model_parts.hpp"
#include "content/projectile_templates.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "vocab/animator_paramater.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/ak.hpp"
#include "weapons/rotate_target.hpp"
#include "weapons/sensor.hpp"

namespace content {
namespace {

using engine::BlendMode;
using engine::Color;
using engine::Material;
using engine::PrimitiveMesh;
using engine::SceneObject;
using engine::Vector3;

constexpr float kAkModelScale = 1.6f;

// --- the tracer

SceneObject& RayTrail(engine::World& world) {
    SceneObject& o = world.CreateObject(std::string(kRayTrailTemplate));
    auto& line = o.AddComponent<engine::LineRenderer>();
    line.SetPositionCount(2);
    // Thin and faded at the muzzle, a bright head at the far end.
    line.startWidth = 0.04f;
    line.endWidth = 0.14f;
    line.startColor = {1, 0.7f, 0.3f, 0};
    line.endColor = {2, 1.8f, 1.2f, 1};
    line.SetMaterial(Material::Unlit("rayTrail", Color::White(), BlendMode::Additive));
    line.GetMaterial()->texture = engine::LineRenderer::SoftEdgeTexture();
    // The rifle switches each copy on as it draws it.
    o.SetActive(false);
    return o;
}

// --- the rifle

// Rest, and a kick back and up that settles again in one shot's time. It moves the model only,
// so the barrel's aim holds through it.
std::shared_ptr<const engine::PoseGraph> AkGraph() {
    auto rest = std::make_shared<engine::PoseClip>();
    rest->tracks.push_back({"mesh", {{0, Vector3(0)}}, {}, {}});
    auto kick = std::make_shared<engine::PoseClip>();
    kick->tracks.push_back(
        {"mesh", {{0, Vector3(0)}, {0.025f, {0, 0.02f, -0.11f}}, {0.1f, Vector3(0)}}, {}, {}});
    auto graph = std::make_shared<engine::PoseGraph>();
    graph->AddState("Idle", rest)
        .AddState("ShotAk", kick)
        .AddAnyStateTransition("ShotAk", "ShotAk")
        .AddAnyStateTransition("Idle", "Idle");
    return graph;
}

}  // namespace

void AddWeaponTemplates(engine::World& world, ContentCatalog& catalog) {
    SetUpProjectileLayers(world);
    AddEffectTemplates(world, catalog);
    AddProjectileTemplates(world, catalog);
    world.RegisterTemplate(std::string(kRayTrailTemplate), RayTrail);
    catalog.AddTemplate(std::string(kRayTrailTemplate));
}

void SetUpProjectileLayers(engine::World& world) {
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
    for (int layer = 0; layer < engine::kLayerCount; ++layer) {
        physics.SetLayersCollide(
            kProjectileLayer, layer,
            layer == Layers::Ground || layer == Layers::Boss || layer == Layers::BossRagdoll);
        physics.SetLayersCollide(kFragmentLayer, layer, layer == Layers::Default || layer == Layers::Ground);
    }
}

engine::SceneObject& BuildAk(engine::World& world, engine::Transform* parent) {
    SceneObject* trail = world.LoadTemplate(kRayTrailTemplate);
    if (!trail)
        throw std::out_of_range("the rifle needs the template '" + std::string(kRayTrailTemplate) + "'");

    SceneObject& root = world.CreateObject("Ak", parent);
    SceneObject& mesh = world.CreateObject("mesh", &root.GetTransform());
    engine::Transform& m = mesh.GetTransform();
    // Seen from behind the player's view, a rifle of true proportions is a thin stick.
    m.SetLocalScale(Vector3(kAkModelScale));
    auto wood = Material::Lit("akWood", {0.5f, 0.28f, 0.13f, 1});
    auto metal = Material::Lit("akMetal", {0.22f, 0.23f, 0.26f, 1});
    auto dark = Material::Lit("akDark", {0.12f, 0.12f, 0.13f, 1});
    // About 1.45 model units (2.3 in the scene) from the stock's butt to the muzzle, the grip near the
    // middle.
    Part(world, "stock", m, PrimitiveMesh::Box({0.13f, 0.2f, 0.44f}), wood, {0, -0.04f, -0.53f}, {-6, 0, 0});
    Part(world, "body", m, PrimitiveMesh::Box({0.16f, 0.16f, 0.52f}), metal, {0, 0.01f, -0.07f});
    Part(world, "cover", m, PrimitiveMesh::Cylinder(0.075f, 0.46f, 14), metal, {0, 0.1f, -0.08f}, kAlongZ,
         {1, 1, 0.9f});
    Part(world, "grip", m, PrimitiveMesh::Box({0.09f, 0.22f, 0.1f}), wood, {0, -0.16f, -0.22f}, {-18, 0, 0});
    Part(world, "magazine", m, PrimitiveMesh::Box({0.09f, 0.2f, 0.13f}), dark, {0, -0.16f, 0.06f},
         {12, 0, 0});
    Part(world, "magazineEnd", m, PrimitiveMesh::Box({0.09f, 0.18f, 0.13f}), dark, {0, -0.32f, 0.12f},
         {32, 0, 0});
    Part(world, "handguard", m, PrimitiveMesh::Box({0.14f, 0.14f, 0.32f}), wood, {0, 0.01f, 0.34f});
    Part(world, "gasTube", m, PrimitiveMesh::Cylinder(0.03f, 0.36f, 10), metal, {0, 0.1f, 0.36f}, kAlongZ);
    Part(world, "frontSight", m, PrimitiveMesh::Box({0.03f, 0.09f, 0.03f}), dark, {0, 0.08f, 0.62f});

    // The barrel looks along the rifle; its tube is a child so that the sensor's axes stay the rifle's.
    SceneObject& barrel = world.CreateObject("barrel", &m);
    barrel.GetTransform().SetLocalPosition({0, 0.02f, 0.5f});
    Part(world, "barrelTube", barrel.GetTransform(), PrimitiveMesh::Cylinder(0.03f, 0.4f, 12), dark,
         Vector3(0), kAlongZ);
    auto& sensor = barrel.AddComponent<Sensor>();
    sensor.raycastType = Sensor::Type::LineCast;
    sensor.raycastLength = 20;
    sensor.hitMask = Layers::BossMask | Layers::BossRagdollMask;
    SceneObject& muzzle = world.CreateObject("posFire", &barrel.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0, 0, 0.22f});

    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetGraph(AkGraph());
    auto& ak = root.AddComponent<Ak>();
    ak.animator = animator;
    ak.posFire = muzzle.GetTransform();
    ak.mesh = mesh;
    ak.sensor = sensor;
    ak.PrefabRayTrail = trail->GetComponent<engine::LineRenderer>();
    root.AddComponent<RotateTarget>();
    return root;
}

}  // namespace content
