#include "content/projectile_templates.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "content/model_parts.hpp"
#include "content/particle_layer.hpp"
#include "content/weapon_content.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "weapons/bee_bullet.hpp"
#include "weapons/bullet.hpp"
#include "weapons/rocket_bullet.hpp"
#include "weapons/vampire_bullet.hpp"
#include "weapons/water_melon_break.hpp"
#include "weapons/water_melon_bullet.hpp"
#include "weapons/water_melon_child.hpp"

namespace content {
namespace {

using engine::BlendMode;
using engine::Color;
using engine::Material;
using engine::ParticleEffect;
using engine::ParticleShape;
using engine::PrimitiveMesh;
using engine::SceneObject;
using engine::Vector3;
using Axis = engine::CapsuleCollider::Axis;

// A projectile template: its class and volume on the root, the model below it, on the layer that
// passes the arena's walls.
template <class Projectile>
Projectile& ProjectileObject(engine::World& world, const char* name,
                             engine::Collider& (*volume)(SceneObject&), bool trigger, SceneObject*& model) {
    SceneObject& o = world.CreateObject(name);
    o.SetLayer(kProjectileLayer);
    volume(o).SetTrigger(trigger);
    model = &world.CreateObject(std::string(name) + "Mesh", &o.GetTransform());
    auto& projectile = o.AddComponent<Projectile>();
    projectile.bulletMesh = model->GetTransform();
    return projectile;
}

// A body for the projectiles that physics flies; swept, as they are small and quick.
engine::RigidBody& FlyingBody(SceneObject& o, float mass, bool gravity) {
    auto& body = o.AddComponent<engine::RigidBody>(mass);
    body.SetUseGravity(gravity);
    body.SetCollisionDetection(engine::CollisionDetection::Continuous);
    return body;
}

SceneObject& AkBullet(engine::World& world) {
    SceneObject* model = nullptr;
    Bullet& bullet = ProjectileObject<Bullet>(
        world, "Ak",
        [](SceneObject& s) -> engine::Collider& { return s.AddComponent<engine::SphereCollider>(0.08f); },
        true, model);
    auto brass = Material::Lit("bulletBrass", {0.85f, 0.65f, 0.25f, 1});
    brass->emission = {0.15f, 0.1f, 0.02f, 1};
    Part(world, "casing", model->GetTransform(), PrimitiveMesh::Cylinder(0.035f, 0.1f, 10), brass,
         {0, 0, -0.02f}, kAlongZ);
    Part(world, "tip", model->GetTransform(), PrimitiveMesh::Cone(0.035f, 0.07f, 10),
         Material::Lit("bulletLead", {0.55f, 0.5f, 0.45f, 1}), {0, 0, 0.065f}, kAlongZ);
    return bullet.Owner();
}

// The layers are wrapped by hand, a few lines each: formatted, every field would take a line.
// clang-format off
// Fire at the nozzle, and a smoke trail from it left behind in the air.
constexpr ParticleLayer kRocketTrail{.name = "rocketTrail", .at = {0, 0, -0.45f}, .euler = {0, 180, 0},
    .shape = ParticleShape::Smoke, .blend = BlendMode::Transparent,
    .tuning = {.emissionRate = 50, .lifetime = 0.6f, .lifetimeRandomness = 0.3f, .speed = 0.5f,
               .spreadAngle = 20, .startSize = 0.14f, .endSize = 0.8f, .sizeCurve = 0.5f,
               .startColor = {0.95f, 0.9f, 0.85f, 0}, .midColor = engine::Color{0.8f, 0.77f, 0.74f, 0.65f},
               .midColorAt = 0.15f, .endColor = {0.6f, 0.6f, 0.6f, 0}, .drag = 1, .randomRotation = true,
               .spinSpeed = 60}};
constexpr ParticleLayer kRocketFire{.name = "rocketFire", .shape = ParticleShape::Dot,
    .blend = BlendMode::Additive,
    .tuning = {.emissionRate = 60, .lifetime = 0.1f, .speed = 2, .spreadAngle = 8, .startSize = 0.22f,
               .endSize = 0.06f, .startColor = {2, 1.5f, 0.7f, 1}, .endColor = {1, 0.3f, 0.05f, 0}}};
// clang-format on

SceneObject& Rocket(engine::World& world) {
    SceneObject* model = nullptr;
    RocketBullet& rocket = ProjectileObject<RocketBullet>(
        world, "Rocket",
        [](SceneObject& s) -> engine::Collider& {
            return s.AddComponent<engine::CapsuleCollider>(0.12f, 0.8f, Axis::Z);
        },
        true, model);
    engine::Transform& m = model->GetTransform();
    auto hull = Material::Lit("rocketHull", {0.42f, 0.48f, 0.36f, 1});
    auto red = Material::Lit("rocketNose", {0.85f, 0.15f, 0.1f, 1});
    Part(world, "hull", m, PrimitiveMesh::Cylinder(0.09f, 0.55f, 14), hull, {0, 0, -0.02f}, kAlongZ);
    Part(world, "nose", m, PrimitiveMesh::Cone(0.09f, 0.22f, 14), red, {0, 0, 0.365f}, kAlongZ);
    // Two crossed plates: four fins.
    for (int i = 0; i < 2; ++i)
        Part(world, "fin" + std::to_string(i), m, PrimitiveMesh::Box({0.3f, 0.02f, 0.14f}), red,
             {0, 0, -0.26f}, {0, 0, 45.0f + 90.0f * static_cast<float>(i)});
    auto flame = Material::Unlit("rocketFlame", {1, 0.6f, 0.15f, 0.9f}, BlendMode::Additive);
    Part(world, "flame", m, PrimitiveMesh::Cone(0.07f, 0.2f, 10), flame, {0, 0, -0.4f}, {-90, 0, 0});
    AddParticles(world, AddParticles(world, *model, kRocketTrail).Owner(), kRocketFire);
    return rocket.Owner();
}

// A round watermelon with dark stripes from end to end, long along +z.
void MelonModel(engine::World& world, engine::Transform& m) {
    const Vector3 oblong{1, 1, 1.25f};  // round across, long along its flight
    Part(world, "rind", m, PrimitiveMesh::Sphere(0.3f, 20, 14),
         Material::Lit("melonRind", {0.3f, 0.62f, 0.2f, 1}), Vector3(0), Vector3(0), oblong);
    // One shell a little proud of the rind, turned and squeezed into each stripe.
    auto stripe = Material::Lit("melonStripe", {0.1f, 0.3f, 0.08f, 1});
    const auto shell = PrimitiveMesh::Sphere(0.318f, 20, 14);
    for (int i = 0; i < 6; ++i)
        Part(world, "stripe" + std::to_string(i), m, shell, stripe, Vector3(0),
             {0, 0, 30.0f * static_cast<float>(i)}, oblong * Vector3(0.3f, 1.0f, 1.0f));
}

// What both halves of the broken watermelon are drawn with.
struct HalfLook {
    std::shared_ptr<engine::Mesh> rind, band, flesh, seed;
    std::shared_ptr<Material> rindLook, bandLook, fleshLook, seedLook;
};

// One half of the broken watermelon on the `side` of x (-1 left, 1 right), its cut face inwards.
WaterMelonChild& MelonHalf(engine::World& world, engine::Transform& holder, const char* name, float side,
                           Vector3 force, const HalfLook& look) {
    SceneObject& half = world.CreateObject(name, &holder);
    half.SetLayer(kFragmentLayer);
    half.GetTransform().SetLocalPosition({0.1f * side, 0, 0});
    // Turned a little towards the viewer, so the cut shows as it flies.
    half.GetTransform().SetLocalEulerAngles({0, -40 * side, 0});
    auto& body = half.AddComponent<engine::RigidBody>(0.5f);
    body.SetCollisionDetection(engine::CollisionDetection::Continuous);
    // Lying still on the floor without gravity, it must not drift off on what the landing left.
    body.SetDrag(1.5f);
    body.SetAngularDrag(1.5f);
    auto& shell = half.AddComponent<engine::SphereCollider>(0.2f);
    // Half a rind, flattened across the cut, with the pale inner rind and the red flesh on the cut,
    // and black seeds in a ring on it.
    engine::Transform& t = half.GetTransform();
    Part(world, "rind", t, look.rind, look.rindLook, Vector3(0), Vector3(0), {0.5f, 1, 1.25f});
    // The cut is a thick slab, deep enough to hide the inner side of the rind's round shell.
    Part(world, "band", t, look.band, look.bandLook, {-0.125f * side, 0, 0}, {0, 0, 90}, {1, 1, 1.25f});
    Part(world, "flesh", t, look.flesh, look.fleshLook, {-0.133f * side, 0, 0}, {0, 0, 90}, {1, 1, 1.25f});
    for (int i = 0; i < 7; ++i) {
        // Pointing out from the middle.
        const float a = glm::radians(51.4f * static_cast<float>(i) + 20);
        Part(world, "seed" + std::to_string(i), t, look.seed, look.seedLook,
             {-0.186f * side, 0.14f * std::sin(a), 0.17f * std::cos(a)}, {90 - glm::degrees(a), 0, 0},
             {0.35f, 1, 0.6f});
    }
    auto& child = half.AddComponent<WaterMelonChild>();
    child.rigid = body;
    child.force = force;
    child.col = shell;
    return child;
}

SceneObject& WaterMelonBreakTemplate(engine::World& world) {
    SceneObject& o = world.CreateObject(std::string(kWaterMelonBreakTemplate));
    auto& broken = o.AddComponent<WaterMelonBreak>();
    const HalfLook look{PrimitiveMesh::Sphere(0.3f, 18, 12),
                        PrimitiveMesh::Cylinder(0.285f, 0.09f, 18),
                        PrimitiveMesh::Cylinder(0.265f, 0.1f, 18),
                        PrimitiveMesh::Sphere(0.03f, 8, 6),
                        Material::Lit("melonRind", {0.3f, 0.62f, 0.2f, 1}),
                        Material::Lit("melonInnerRind", {0.85f, 0.92f, 0.7f, 1}),
                        Material::Lit("melonFlesh", {0.92f, 0.18f, 0.22f, 1}),
                        Material::Lit("melonSeed", {0.06f, 0.05f, 0.04f, 1})};
    // Thrown apart, a little up and towards the viewer; impulses of half a kilogram's halves.
    broken.melonLeft = MelonHalf(world, o.GetTransform(), "melonLeft", -1, {-1.0f, 1.8f, -0.4f}, look);
    broken.melonRight = MelonHalf(world, o.GetTransform(), "melonRight", 1, {1.0f, 1.8f, -0.4f}, look);
    return o;
}

SceneObject& WaterMelon(engine::World& world) {
    SceneObject* breakTemplate = world.LoadTemplate(kWaterMelonBreakTemplate);
    if (!breakTemplate)
        throw std::out_of_range("the watermelon needs the template '" +
                                std::string(kWaterMelonBreakTemplate) + "'");
    SceneObject* model = nullptr;
    WaterMelonBullet& melon = ProjectileObject<WaterMelonBullet>(
        world, "WaterMelon",
        [](SceneObject& s) -> engine::Collider& { return s.AddComponent<engine::SphereCollider>(0.32f); },
        true, model);
    melon.waterMelonPrefab = breakTemplate->GetComponent<WaterMelonBreak>();
    melon.hight = 2.5f;
    MelonModel(world, model->GetTransform());
    return melon.Owner();
}

// A set of teeth in two jaws that can snap: the upper gum with four teeth and two fangs, the lower
// gum with four teeth.
void TeethModel(engine::World& world, engine::Transform& m) {
    auto gum = Material::Lit("vampireGum", {0.8f, 0.3f, 0.35f, 1});
    auto enamel = Material::Lit("vampireTooth", {0.97f, 0.96f, 0.9f, 1});
    const auto gumMesh = PrimitiveMesh::Capsule(0.07f, 0.4f, 14, 4);
    const auto tooth = PrimitiveMesh::Box({0.055f, 0.08f, 0.05f});
    const auto fang = PrimitiveMesh::Cone(0.035f, 0.16f, 10);
    for (float jaw : {1.0f, -1.0f}) {
        SceneObject& j = world.CreateObject(jaw > 0 ? "upperJaw" : "lowerJaw", &m);
        // Hinged at the back.
        j.GetTransform().SetLocalPosition({0, 0.02f * jaw, 0.06f});
        engine::Transform& t = j.GetTransform();
        Part(world, "gum", t, gumMesh, gum, {0, 0.06f * jaw, -0.03f}, {0, 0, 90});
        // In front of the gum on the viewer's side, so that they read from behind the throw.
        for (int i = 0; i < 4; ++i)
            Part(world, "tooth" + std::to_string(i), t, tooth, enamel,
                 {-0.09f + 0.06f * static_cast<float>(i), 0.01f * jaw, -0.11f});
        if (jaw < 0) continue;
        for (float side : {-1.0f, 1.0f})
            Part(world, side < 0 ? "fangLeft" : "fangRight", t, fang, enamel, {0.15f * side, -0.04f, -0.11f},
                 {180, 0, 0});
    }
}

// The jaws snap shut and open again while the teeth fly.
std::shared_ptr<const engine::PoseGraph> TeethSnap() {
    auto clip = std::make_shared<engine::PoseClip>();
    for (float jaw : {1.0f, -1.0f}) {
        engine::BoneTrack track;
        track.path = jaw > 0 ? "upperJaw" : "lowerJaw";
        const auto open = engine::math::Euler({-22 * jaw, 0, 0}), shut = engine::math::Euler({0, 0, 0});
        track.rotation = {{0, open}, {0.1f, shut}, {0.22f, open}};
        clip->tracks.push_back(track);
    }
    auto graph = std::make_shared<engine::PoseGraph>();
    graph->AddState("Snap", clip);
    return graph;
}

SceneObject& VampireBulletTemplate(engine::World& world) {
    SceneObject* model = nullptr;
    VampireBullet& teeth = ProjectileObject<VampireBullet>(
        world, "VampireBullet",
        [](SceneObject& s) -> engine::Collider& {
            return s.AddComponent<engine::BoxCollider>(Vector3(0.4f, 0.3f, 0.2f));
        },
        false, model);
    // Thrown once, then they fall; a 3 kg set leaves at about 14 units a second.
    teeth.rigid = FlyingBody(teeth.Owner(), 3.0f, true);
    TeethModel(world, model->GetTransform());
    // On the model, below the projectile: the projectile finds it among its children.
    model->AddComponent<engine::Animator>().SetGraph(TeethSnap());
    return teeth.Owner();
}

// The wings beat while it flies.
std::shared_ptr<const engine::PoseGraph> BeeFlight() {
    auto clip = std::make_shared<engine::PoseClip>();
    for (float side : {-1.0f, 1.0f}) {
        engine::BoneTrack wing;
        wing.path = std::string("BeeMesh/") + (side < 0 ? "wingLeft" : "wingRight");
        const auto up = engine::math::Euler({0, 0, -35 * side}),
                   down = engine::math::Euler({0, 0, 20 * side});
        wing.rotation = {{0, up}, {0.04f, down}, {0.08f, up}};
        clip->tracks.push_back(wing);
    }
    auto graph = std::make_shared<engine::PoseGraph>();
    graph->AddState("Fly", clip);
    return graph;
}

// A striped bee flying sting first along +z, its wings on pivots named wingLeft and wingRight.
void BeeModel(engine::World& world, engine::Transform& m) {
    auto yellow = Material::Lit("beeStripe", {0.98f, 0.78f, 0.1f, 1});
    auto black = Material::Lit("beeBlack", {0.08f, 0.07f, 0.05f, 1});
    Part(world, "body", m, PrimitiveMesh::Capsule(0.1f, 0.34f, 14, 5), yellow, Vector3(0), kAlongZ);
    const auto band = PrimitiveMesh::Cylinder(0.104f, 0.05f, 14);
    for (int i = 0; i < 2; ++i)
        Part(world, "band" + std::to_string(i), m, band, black, {0, 0, -0.07f + 0.1f * static_cast<float>(i)},
             kAlongZ);
    Part(world, "head", m, PrimitiveMesh::Sphere(0.075f, 12, 8), black, {0, 0.01f, -0.19f});
    Part(world, "sting", m, PrimitiveMesh::Cone(0.03f, 0.09f, 8), black, {0, 0, 0.2f}, kAlongZ);
    auto wing = Material::Unlit("beeWing", {0.9f, 0.95f, 1, 0.55f}, BlendMode::Transparent);
    const auto wingMesh = PrimitiveMesh::Sphere(0.5f, 10, 6);
    for (float side : {-1.0f, 1.0f}) {
        SceneObject& pivot = world.CreateObject(side < 0 ? "wingLeft" : "wingRight", &m);
        pivot.GetTransform().SetLocalPosition({0.04f * side, 0.09f, -0.02f});
        Part(world, "wing", pivot.GetTransform(), wingMesh, wing, {0.1f * side, 0, 0}, Vector3(0),
             {0.2f, 0.015f, 0.1f});
    }
}

SceneObject& BeeTemplate(engine::World& world) {
    SceneObject* model = nullptr;
    BeeBullet& bee = ProjectileObject<BeeBullet>(
        world, "Bee",
        [](SceneObject& s) -> engine::Collider& { return s.AddComponent<engine::SphereCollider>(0.18f); },
        false, model);
    // Steered by its velocity; it falls only once it has hit something.
    bee.rigid = FlyingBody(bee.Owner(), 0.3f, false);
    bee.rigid->SetAngularDrag(2.0f);
    // About a second to the boss, bobbing a quarter of a unit either side of its course.
    bee.speedMove = 5.0f;
    bee.amplitude = 2.5f;
    bee.frequency = 9.0f;
    BeeModel(world, model->GetTransform());
    auto& animator = bee.Owner().AddComponent<engine::Animator>();
    animator.SetGraph(BeeFlight());
    bee.animator = animator;
    return bee.Owner();
}

}  // namespace

void AddProjectileTemplates(engine::World& world, ContentCatalog& catalog) {
    using Builder = SceneObject& (*)(engine::World&);
    const std::pair<std::string_view, Builder> builders[] = {
        {"Ak", AkBullet},           {"Rocket", Rocket},
        {"WaterMelon", WaterMelon}, {"VampireBullet", VampireBulletTemplate},
        {"Bee", BeeTemplate},
    };
    for (const auto& [name, build] : builders) {
        world.RegisterTemplate(std::string(name), build);
        catalog.AddTemplate(std::string(name));
    }
    // Only the watermelon names it.
    world.RegisterTemplate(std::string(kWaterMelonBreakTemplate), WaterMelonBreakTemplate);
}

}  // namespace content
