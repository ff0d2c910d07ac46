#include "content/weapon_content.hpp"

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/model_parts.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "vocab/animator_paramater.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/ak.hpp"
#include "weapons/bee_bullet.hpp"
#include "weapons/bullet.hpp"
#include "weapons/effect.hpp"
#include "weapons/rocket_bullet.hpp"
#include "weapons/rotate_target.hpp"
#include "weapons/sensor.hpp"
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

constexpr float kAkModelScale = 1.6f;

// --- effects

// A one-shot burst of `count` particles living up to `lifetime`, drawn with `shape` and `blend`;
// the caller sets how they fly and look.
ParticleEffect& Burst(SceneObject& o, ParticleShape shape, BlendMode blend, int count, float lifetime) {
    auto& effect = o.AddComponent<ParticleEffect>();
    effect.loop = false;
    effect.duration = lifetime;
    effect.emissionRate = 0;
    effect.burst = count;
    effect.lifetime = lifetime;
    effect.speedRandomness = 0.4f;
    effect.SetLook(shape, blend);
    return effect;
}

// An effect template: its bursts play as it appears, and it is gone once they have faded.
SceneObject& EffectObject(engine::World& world, const char* name, Vector3 euler, float time) {
    SceneObject& o = world.CreateObject(name);
    o.GetTransform().SetLocalEulerAngles(euler);
    auto& effect = o.AddComponent<Effect>();
    effect.isDestroy = true;
    effect.time = time;
    return o;
}

SceneObject& Layer(engine::World& world, const char* name, SceneObject& effect, Vector3 at = Vector3(0)) {
    SceneObject& o = world.CreateObject(name, &effect.GetTransform());
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// Bursts that fly at the viewer point along -z.
constexpr Vector3 kTowardsViewer{0, 180, 0};
constexpr Vector3 kUpwards{-90, 0, 0};
// Drawn nearer the viewer than the body they hit, or below the point struck, these would sit low in
// the picture, behind the weapon bar: their bursts are lifted back up to the body.
constexpr Vector3 kBlastLift{0, 1.6f, 0};
constexpr Vector3 kShockLift{0, 1.8f, 0};
constexpr Vector3 kOutOfBody{0, 0, 0.6f};  // towards the viewer, in a turned effect

// A glow seen for a moment, turned at random so repeats do not look stamped.
void Flash(SceneObject& o, int count, float lifetime, float startSize, float endSize, Color start,
           Color end) {
    ParticleEffect& flash = Burst(o, ParticleShape::Flare, BlendMode::Additive, count, lifetime);
    flash.speed = 0;
    flash.startSize = startSize;
    flash.endSize = endSize;
    flash.sizeRandomness = 0.15f;
    flash.randomRotation = true;
    flash.startColor = start;
    flash.endColor = end;
}

// Hot streaks thrown out, slowed by the air and falling.
ParticleEffect& Sparks(SceneObject& o, int count, float lifetime, float speed, float spread, Color start,
                       Color end) {
    ParticleEffect& sparks = Burst(o, ParticleShape::Spark, BlendMode::Additive, count, lifetime);
    sparks.lifetimeRandomness = 0.5f;
    sparks.speed = speed;
    sparks.speedRandomness = 0.5f;
    sparks.spreadAngle = spread;
    sparks.startSize = 0.07f;
    sparks.endSize = 0.03f;
    sparks.stretch = 0.03f;
    sparks.drag = 3;
    sparks.gravity = 0.8f;
    sparks.startColor = start;
    sparks.endColor = end;
    return sparks;
}

// Puffs that swell quickly, then slowly, turning as they go.
ParticleEffect& Puffs(SceneObject& o, int count, float lifetime, float startSize, float endSize, Color start,
                      std::optional<Color> mid, Color end) {
    ParticleEffect& puffs = Burst(o, ParticleShape::Smoke, BlendMode::Transparent, count, lifetime);
    puffs.lifetimeRandomness = 0.3f;
    puffs.startSize = startSize;
    puffs.endSize = endSize;
    puffs.sizeRandomness = 0.25f;
    puffs.sizeCurve = 0.5f;
    puffs.randomRotation = true;
    puffs.spinSpeed = 60;
    puffs.drag = 2;
    puffs.startColor = start;
    puffs.midColor = mid;
    puffs.midColorAt = 0.2f;
    puffs.endColor = end;
    return puffs;
}

// Bits that tumble and fall.
ParticleEffect& Chunks(SceneObject& o, int count, float lifetime, float speed, float spread, float size,
                       Color color) {
    ParticleEffect& chunks = Burst(o, ParticleShape::Chunk, BlendMode::Transparent, count, lifetime);
    chunks.lifetimeRandomness = 0.2f;
    chunks.speed = speed;
    chunks.speedRandomness = 0.5f;
    chunks.spreadAngle = spread;
    chunks.startSize = chunks.endSize = size;
    chunks.sizeRandomness = 0.5f;
    chunks.randomRotation = true;
    chunks.spinSpeed = 720;
    chunks.gravity = 1.2f;
    chunks.drag = 0.5f;
    chunks.startColor = color;
    chunks.midColor = color;
    chunks.midColorAt = 0.8f;
    chunks.endColor = {color.r, color.g, color.b, 0};
    return chunks;
}

SceneObject& NongSung(engine::World& world) {
    // Parented to the rifle: it fires along the barrel.
    SceneObject& o = EffectObject(world, "NongSung", Vector3(0), 0.12f);
    Flash(o, 1, 0.06f, 1.4f, 0.7f, {2, 1.7f, 1.0f, 1}, {1, 0.5f, 0.15f, 0});
    // Tongues of flame out of the barrel, and a star of short spikes round it.
    ParticleEffect& cone = Sparks(o, 8, 0.06f, 10, 10, {2, 1.6f, 0.8f, 1}, {1, 0.4f, 0.1f, 0});
    cone.startSize = 0.22f;
    cone.endSize = 0.08f;
    cone.gravity = 0;
    SceneObject& star = Layer(world, "NongSungCore", o);
    ParticleEffect& spikes = Sparks(star, 7, 0.05f, 9, 90, {2, 1.8f, 1.2f, 1}, {1, 0.6f, 0.2f, 0});
    spikes.startSize = 0.12f;
    spikes.stretch = 0.05f;
    spikes.gravity = 0;
    return o;
}

SceneObject& Hit(engine::World& world) {
    SceneObject& o = EffectObject(world, "Hit", kTowardsViewer, 0.4f);
    Flash(o, 1, 0.06f, 0.45f, 0.2f, {1.4f, 1.0f, 0.5f, 1}, {1, 0.4f, 0.1f, 0});
    ParticleEffect& sparks =
        Sparks(Layer(world, "HitSparks", o), 18, 0.32f, 8, 70, {2, 1.7f, 1.0f, 1}, {0.9f, 0.25f, 0.05f, 0});
    sparks.startSize = 0.09f;
    sparks.midColor = Color{1.6f, 0.8f, 0.2f, 1};
    ParticleEffect& dust = Puffs(Layer(world, "HitDust", o), 3, 0.4f, 0.12f, 0.45f,
                                 {0.35f, 0.3f, 0.27f, 0.3f}, std::nullopt, {0.3f, 0.28f, 0.27f, 0});
    dust.speed = 0.6f;
    dust.spreadAngle = 60;
    return o;
}

SceneObject& LightingBoss(engine::World& world) {
    SceneObject& o = EffectObject(world, "LightingBoss", kTowardsViewer, 0.5f);
    SceneObject& shock = Layer(world, "LightingFlash", o, kShockLift);
    Flash(shock, 2, 0.18f, 1.3f, 0.5f, {0.6f, 0.9f, 2, 1}, {0.2f, 0.4f, 1, 0});
    ParticleEffect& sparks = Sparks(Layer(world, "LightingSparks", o, kShockLift), 18, 0.35f, 7, 180,
                                    {0.9f, 1.3f, 2.2f, 1}, {0.2f, 0.4f, 1, 0});
    sparks.gravity = 0.3f;
    sparks.drag = 4;
    return o;
}

SceneObject& RocketExplosion(engine::World& world) {
    SceneObject& o = EffectObject(world, "RocketExplosion", kTowardsViewer, 1.1f);
    SceneObject& blast = Layer(world, "RocketBlast", o, kBlastLift);
    Flash(blast, 1, 0.12f, 3.2f, 1.6f, {2, 1.8f, 1.3f, 1}, {1, 0.5f, 0.15f, 0});
    // The fireball: lumps of flame thrown out and held back by the air, white to orange to gone.
    ParticleEffect& fire = Burst(Layer(world, "RocketFire", o, kBlastLift), ParticleShape::Smoke,
                                 BlendMode::Additive, 14, 0.55f);
    fire.lifetimeRandomness = 0.35f;
    fire.speed = 3;
    fire.spreadAngle = 180;
    fire.emitRadius = 0.25f;
    fire.drag = 4;
    fire.gravity = -0.15f;
    fire.startSize = 0.5f;
    fire.endSize = 1.5f;
    fire.sizeRandomness = 0.3f;
    fire.sizeCurve = 0.5f;
    fire.randomRotation = true;
    fire.spinSpeed = 90;
    fire.startColor = {1.8f, 1.3f, 0.6f, 1};
    fire.midColor = Color{1.3f, 0.45f, 0.08f, 0.85f};
    fire.midColorAt = 0.35f;
    fire.endColor = {0.4f, 0.08f, 0.02f, 0};
    // Smoke rising from just behind the fireball, showing as the flame dies.
    SceneObject& smoke = Layer(world, "RocketSmoke", o, kBlastLift + Vector3(0, 0.1f, -0.3f));
    smoke.GetTransform().SetLocalEulerAngles(kUpwards);
    ParticleEffect& puffs = Puffs(smoke, 12, 1.05f, 0.6f, 2.2f, {0.2f, 0.18f, 0.17f, 0},
                                  Color{0.22f, 0.2f, 0.19f, 0.7f}, {0.4f, 0.4f, 0.4f, 0});
    puffs.speed = 1.6f;
    puffs.spreadAngle = 70;
    puffs.emitRadius = 0.3f;
    puffs.gravity = -0.08f;
    puffs.drag = 1.5f;
    // Debris, glowing at first, and embers.
    ParticleEffect& debris = Chunks(Layer(world, "RocketDebris", o, kBlastLift), 10, 0.95f, 7, 75, 0.13f,
                                    {0.16f, 0.13f, 0.11f, 1});
    debris.startColor = {1, 0.5f, 0.2f, 1};
    debris.midColorAt = 0.3f;
    Sparks(Layer(world, "RocketEmbers", o, kBlastLift), 10, 0.7f, 9, 85, {2, 1.4f, 0.6f, 1},
           {0.8f, 0.2f, 0.05f, 0})
        .drag = 1.5f;
    return o;
}

SceneObject& NemDua(engine::World& world) {
    // Juice thrown up and falling back as drops, a red mist, black seeds and bits of flesh and rind.
    SceneObject& o = EffectObject(world, "NemDua", kUpwards, 0.9f);
    ParticleEffect& juice = Burst(o, ParticleShape::Dot, BlendMode::Transparent, 40, 0.75f);
    juice.lifetimeRandomness = 0.4f;
    juice.speed = 5.5f;
    juice.speedRandomness = 0.5f;
    juice.spreadAngle = 75;
    juice.gravity = 1.2f;
    juice.stretch = 0.04f;
    juice.startSize = 0.18f;
    juice.endSize = 0.09f;
    juice.sizeRandomness = 0.4f;
    juice.startColor = {0.95f, 0.12f, 0.18f, 1};
    juice.midColor = Color{0.85f, 0.08f, 0.14f, 1};
    juice.midColorAt = 0.7f;
    juice.endColor = {0.7f, 0.05f, 0.1f, 0};
    ParticleEffect& mist = Puffs(Layer(world, "NemDuaMist", o), 7, 0.55f, 0.4f, 1.5f, {1, 0.25f, 0.3f, 0.7f},
                                 std::nullopt, {0.95f, 0.35f, 0.4f, 0});
    mist.speed = 1.5f;
    mist.spreadAngle = 90;
    Chunks(Layer(world, "NemDuaSeeds", o), 10, 0.85f, 4, 80, 0.07f, {0.07f, 0.05f, 0.03f, 1});
    Chunks(Layer(world, "NemDuaFlesh", o), 7, 0.85f, 3.5f, 70, 0.15f, {0.95f, 0.25f, 0.3f, 1});
    Chunks(Layer(world, "NemDuaRind", o), 6, 0.85f, 3, 85, 0.14f, {0.25f, 0.58f, 0.15f, 1});
    return o;
}

SceneObject& BeeHit(engine::World& world) {
    SceneObject& o = EffectObject(world, "BeeHit", kTowardsViewer, 0.5f);
    // It is placed at the middle of the body part stung: the bursts come out in front of it.
    Flash(Layer(world, "BeeHitFlash", o, kOutOfBody), 1, 0.1f, 0.6f, 0.3f, {1.6f, 1.4f, 0.6f, 1},
          {1, 0.7f, 0.1f, 0});
    ParticleEffect& ring = Sparks(Layer(world, "BeeHitSparks", o, kOutOfBody), 10, 0.3f, 4.5f, 180,
                                  {2, 1.7f, 0.4f, 1}, {0.8f, 0.5f, 0.05f, 0});
    ring.drag = 5;
    ring.gravity = 0;
    ring.stretch = 0.05f;
    ParticleEffect& pollen = Burst(Layer(world, "BeeHitPollen", o, kOutOfBody), ParticleShape::Dot,
                                   BlendMode::Transparent, 12, 0.5f);
    pollen.lifetimeRandomness = 0.4f;
    pollen.speed = 1.6f;
    pollen.spreadAngle = 180;
    pollen.drag = 2;
    pollen.gravity = 0.3f;
    pollen.startSize = 0.1f;
    pollen.endSize = 0.05f;
    pollen.startColor = {1, 0.85f, 0.2f, 1};
    pollen.endColor = {0.95f, 0.7f, 0.1f, 0};
    ParticleEffect& puff = Puffs(Layer(world, "BeeHitPuff", o, kOutOfBody), 3, 0.45f, 0.2f, 0.65f,
                                 {0.95f, 0.9f, 0.75f, 0.5f}, std::nullopt, {0.9f, 0.85f, 0.7f, 0});
    puff.speed = 0.5f;
    puff.spreadAngle = 90;
    return o;
}

// --- projectiles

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
    // Fire at the nozzle, and a smoke trail from it left behind in the air.
    SceneObject& trail = world.CreateObject("rocketTrail", &m);
    trail.GetTransform().SetLocalPosition({0, 0, -0.45f});
    trail.GetTransform().SetLocalEulerAngles({0, 180, 0});
    auto& smoke = trail.AddComponent<ParticleEffect>();
    smoke.emissionRate = 50;
    smoke.lifetime = 0.6f;
    smoke.lifetimeRandomness = 0.3f;
    smoke.speed = 0.5f;
    smoke.spreadAngle = 20;
    smoke.drag = 1;
    smoke.startSize = 0.14f;
    smoke.endSize = 0.8f;
    smoke.sizeCurve = 0.5f;
    smoke.randomRotation = true;
    smoke.spinSpeed = 60;
    smoke.startColor = {0.95f, 0.9f, 0.85f, 0};
    smoke.midColor = Color{0.8f, 0.77f, 0.74f, 0.65f};
    smoke.midColorAt = 0.15f;
    smoke.endColor = {0.6f, 0.6f, 0.6f, 0};
    smoke.SetLook(ParticleShape::Smoke, BlendMode::Transparent);
    SceneObject& fireObject = world.CreateObject("rocketFire", &trail.GetTransform());
    auto& fire = fireObject.AddComponent<ParticleEffect>();
    fire.emissionRate = 60;
    fire.lifetime = 0.1f;
    fire.speed = 2;
    fire.spreadAngle = 8;
    fire.startSize = 0.22f;
    fire.endSize = 0.06f;
    fire.startColor = {2, 1.5f, 0.7f, 1};
    fire.endColor = {1, 0.3f, 0.05f, 0};
    fire.SetLook(ParticleShape::Dot, BlendMode::Additive);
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
    using Builder = SceneObject& (*)(engine::World&);
    const std::pair<std::string_view, Builder> builders[] = {
        {"NongSung", NongSung},
        {"LightingBoss", LightingBoss},
        {"RocketExplosion", RocketExplosion},
        {"Hit", Hit},
        {"NemDua", NemDua},
        {"BeeHit", BeeHit},
        {"Ak", AkBullet},
        {"Rocket", Rocket},
        {"WaterMelon", WaterMelon},
        {"VampireBullet", VampireBulletTemplate},
        {"Bee", BeeTemplate},
        {kRayTrailTemplate, RayTrail},
    };
    for (const auto& [name, build] : builders) {
        world.RegisterTemplate(std::string(name), build);
        catalog.AddTemplate(std::string(name));
    }
    // Only the watermelon names it.
    world.RegisterTemplate(std::string(kWaterMelonBreakTemplate), WaterMelonBreakTemplate);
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
