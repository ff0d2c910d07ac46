/*
 * Assembles three guns out of primitive shapes, each as a root object with one scaled child,
 * "mesh", that holds the model, its sensor and its muzzle. The builders share one course: create
 * the root inactive, add the parts, attach sensor and effects, let Finish add the animator, the
 * weapon and the RotateTarget, fill in the references peculiar to that weapon, and switch the root
 * on last. The firing clips find the parts they move by object name, so the names given to those
 * parts and the paths in the clips have to change together.
 */
#include "content/beam_weapons.hpp"

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/model_parts.hpp"
#include "content/particle_layer.hpp"
#include "content/weapon_content.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/render/lightning_bolt_effect.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/particle_effect.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/scene/world.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/electronic.hpp"
#include "weapons/flame.hpp"
#include "weapons/pistol.hpp"
#include "weapons/rotate_target.hpp"
#include "weapons/sensor.hpp"

namespace content {
namespace {

using engine::BlendMode;
using engine::Color;
using engine::Material;
using engine::PrimitiveMesh;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

// Seen from behind the player's view at the rifle's size, so they read as well as it does; the
// pistol, a smaller gun, is drawn larger still.
constexpr float kModelScale = 1.6f;
constexpr float kPistolScale = 2.1f;

// The other way round from kAlongZ flares a cone towards the front.
constexpr Vector3 kFlaredZ{-90, 0, 0};

// Each call makes a new material, which the caller then shares among its parts; changing it later
// changes every part that holds it.
std::shared_ptr<Material> Glowing(const char* name, Color color, Color glow) {
    auto m = Material::Lit(name, color);
    m->emission = glow;
    return m;
}

// An empty object that marks a point and can carry components. The position is in the parent's
// space, so below "mesh" it grows with the model scale: the pistol's barrel at z 0.26 sits 0.26 *
// 2.1 = 0.546 units ahead of the root. Only the position is set here; the rotation is left as
// created.
SceneObject& Locator(engine::World& world, const char* name, Transform& parent, Vector3 at) {
    SceneObject& o = world.CreateObject(name, &parent);
    o.GetTransform().SetLocalPosition(at);
    return o;
}

// The layers are wrapped by hand, a few lines each: formatted, every field would take a line.
// clang-format off
// A white-hot core; round it the flame, lumps of fire that slow, swell and rise as they cool from
// yellow to orange, and the smoke they leave. They run while the flamethrower fires. The lumps and the
// smoke are sized for the pixels they cover: on a software renderer each lump's every pixel is paid
// for, lit or not, so they swell no more than the stream needs to read as one flame.
constexpr ParticleLayer kFlameCore{.name = "hotFireGunFx", .shape = engine::ParticleShape::Dot,
    .blend = BlendMode::Additive,
    .tuning = {.emissionRate = 90, .lifetime = 0.16f, .speed = 7, .speedRandomness = 0.3f, .spreadAngle = 5,
               .startSize = 0.12f, .endSize = 0.45f, .startColor = {2, 1.9f, 1.5f, 1},
               .midColor = engine::Color{1.6f, 1.1f, 0.4f, 0.8f}, .endColor = {1, 0.5f, 0.1f, 0}}};
// Rate times lifetime gives the number alive at once, here 70 * 0.55, or about 38 lumps, against
// about 14 in the core. Raising the rate, the lifetime or endSize therefore raises the pixel cost
// directly. The middle colour is reached at 0.4 of a life, about 0.22 seconds in, and the negative
// gravity makes the lumps rise.
constexpr ParticleLayer kFlames{.name = "fireGunFx", .at = {0, 0, 0.05f},
    .shape = engine::ParticleShape::Smoke, .blend = BlendMode::Additive,
    .tuning = {.emissionRate = 70, .lifetime = 0.55f, .lifetimeRandomness = 0.3f, .speed = 8,
               .speedRandomness = 0.3f, .spreadAngle = 11, .startSize = 0.2f, .endSize = 1.15f,
               .sizeRandomness = 0.25f, .sizeCurve = 0.6f, .startColor = {1.6f, 0.9f, 0.3f, 0.9f},
               .midColor = engine::Color{1.3f, 0.3f, 0.03f, 0.85f}, .midColorAt = 0.4f,
               .endColor = {0.4f, 0.08f, 0.02f, 0}, .gravity = -0.2f, .drag = 1.2f, .randomRotation = true,
               .spinSpeed = 180}};
// Alpha starts at zero, peaks at 0.45 of the lifetime, about 0.43 seconds in, and falls back to
// zero, so the smoke thickens just as the 0.55 second flame lumps are dying and stays hidden near
// the nozzle. It has to be Transparent because additive blending can only brighten what lies
// behind it, never darken it.
constexpr ParticleLayer kFlameSmoke{.name = "fireGunSmoke", .shape = engine::ParticleShape::Smoke,
    .blend = BlendMode::Transparent,
    .tuning = {.emissionRate = 22, .lifetime = 0.95f, .lifetimeRandomness = 0.3f, .speed = 6.5f,
               .speedRandomness = 0.3f, .spreadAngle = 12, .startSize = 0.3f, .endSize = 1.35f,
               .sizeCurve = 0.6f, .startColor = {0.2f, 0.18f, 0.16f, 0},
               .midColor = engine::Color{0.18f, 0.16f, 0.15f, 0.45f}, .midColorAt = 0.45f,
               .endColor = {0.3f, 0.3f, 0.3f, 0}, .gravity = -0.25f, .drag = 1.6f, .randomRotation = true,
               .spinSpeed = 60}};

// The discharge: sparks jumping off the tip round a flickering glow, while the electric gun zaps.
constexpr ParticleLayer kDischarge{.name = "fx", .shape = engine::ParticleShape::Spark,
    .blend = BlendMode::Additive,
    .tuning = {.emissionRate = 60, .lifetime = 0.16f, .lifetimeRandomness = 0.5f, .speed = 4,
               .speedRandomness = 0.6f, .spreadAngle = 180, .startSize = 0.06f, .endSize = 0.02f,
               .startColor = {1.4f, 1.7f, 2.2f, 1}, .endColor = {0.25f, 0.45f, 1, 0}, .drag = 4,
               .stretch = 0.04f}};
// With no speed the flares stay at the tip instead of flying off with the sparks. At 25 a second
// for 0.1 seconds, two or three overlap on average, which makes the glow waver rather than blink.
constexpr ParticleLayer kDischargeGlow{.name = "fxGlow", .shape = engine::ParticleShape::Flare,
    .blend = BlendMode::Additive,
    .tuning = {.emissionRate = 25, .lifetime = 0.1f, .speed = 0, .speedRandomness = 0.3f, .startSize = 0.55f,
               .endSize = 0.8f, .sizeRandomness = 0.3f, .startColor = {0.8f, 1.1f, 1.8f, 0.8f},
               .endColor = {0.3f, 0.5f, 1, 0}, .randomRotation = true}};
// clang-format on

// The animator's two states: rest, and `fire` entered on every ShotAk.
std::shared_ptr<const engine::PoseGraph> Graph(std::vector<engine::BoneTrack> fire, bool loop) {
    // The rest clip is derived from the firing clip: every track is cut down to its first key, so
    // Idle gives a pose to the same parts that firing moves. A firing clip must therefore begin at
    // the rest pose. For the pistol's slide that first key is {0, 0.06, 0.02}, the place where it
    // was built.
    auto rest = std::make_shared<engine::PoseClip>();
    for (const engine::BoneTrack& track : fire) {
        engine::BoneTrack still{track.path, {}, {}, {}};
        // A track may leave a channel empty, as "mesh/glowTip" does with its position, and front()
        // on an empty vector is undefined. Only position and scale are carried over; a track
        // animated through its remaining channel would get no rest key for it.
        if (!track.position.empty()) still.position = {track.position.front()};
        if (!track.scale.empty()) still.scale = {track.scale.front()};
        rest->tracks.push_back(std::move(still));
    }
    auto firing = std::make_shared<engine::PoseClip>();
    // The tracks are moved out here, so this has to stay below the loop that reads them.
    firing->tracks = std::move(fire);
    auto graph = std::make_shared<engine::PoseGraph>();
    // The transition into "ShotAk" starts from any state, "ShotAk" included, so a new shot need
    // not wait for the last clip to finish. `loop` applies to the firing state: the pistol passes
    // false for one kick per shot, the flamethrower and the electric gun pass true and keep
    // shaking until "Idle" is triggered.
    graph->AddState("Idle", rest)
        .AddState("ShotAk", firing, loop)
        .AddAnyStateTransition("ShotAk", "ShotAk")
        .AddAnyStateTransition("Idle", "Idle");
    return graph;
}

// The weapon's root, switched off while it is put together: the components are created when it is
// switched on at the end, with their references in place.
SceneObject& Root(engine::World& world, const char* name, Transform* parent) {
    // The caller has to call SetActive(true) itself once the last reference is set; a builder that
    // returned without doing so would hand back a weapon that stays off.
    SceneObject& root = world.CreateObject(name, parent);
    root.SetActive(false);
    return root;
}

// The scale and the recoil both live on this child, so the clips never write to the root, which
// carries RotateTarget. Since the sensor and the muzzle hang below it, they move with the recoil
// too. The name "mesh" is the first step of every track path.
SceneObject& Model(engine::World& world, SceneObject& root, float scale = kModelScale) {
    SceneObject& mesh = world.CreateObject("mesh", &root.GetTransform());
    mesh.GetTransform().SetLocalScale(Vector3(scale));
    return mesh;
}

// W needs the fields animator, posFire, mesh and sensor, which are the references common to the
// three weapons. The animator goes on the root because the track paths are written from there.
// Call this while the root is still inactive, and set what only one weapon has, such as
// PrefabRayTrail or boltEffect, on the returned reference before switching on.
template <class W>
W& Finish(SceneObject& root, SceneObject& mesh, SceneObject& muzzle, Sensor& sensor,
          std::shared_ptr<const engine::PoseGraph> graph) {
    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetGraph(std::move(graph));
    auto& weapon = root.AddComponent<W>();
    weapon.animator = animator;
    weapon.posFire = muzzle.GetTransform();
    weapon.mesh = mesh;
    weapon.sensor = sensor;
    root.AddComponent<RotateTarget>();
    return weapon;
}

}  // namespace

// Throws std::out_of_range when the tracer template is not in the world, so the weapon templates
// have to be added first.
engine::SceneObject& BuildPistol(engine::World& world, engine::Transform* parent) {
    // Looked up before anything is created, so a failure leaves no half-built pistol behind in the
    // world.
    SceneObject* trail = world.LoadTemplate(kRayTrailTemplate);
    if (!trail)
        throw std::out_of_range("the pistol needs the template '" + std::string(kRayTrailTemplate) + "'");

    SceneObject& root = Root(world, "Pistol", parent);
    SceneObject& mesh = Model(world, root, kPistolScale);
    Transform& m = mesh.GetTransform();
    auto steel = Material::Lit("pistolSteel", {0.5f, 0.52f, 0.56f, 1});
    auto polymer = Material::Lit("pistolFrame", {0.1f, 0.1f, 0.11f, 1});
    auto wood = Material::Lit("pistolGrip", {0.45f, 0.25f, 0.12f, 1});
    auto sights = Glowing("pistolSights", {0.9f, 0.9f, 0.85f, 1}, {0.35f, 0.35f, 0.3f, 1});

    // About 0.6 model units from the hammer to the muzzle; the grip raked back under the rear.
    SceneObject& slide =
        Part(world, "slide", m, PrimitiveMesh::Box({0.11f, 0.1f, 0.56f}), steel, {0, 0.06f, 0.02f});
    // Parts parented to `s` ride along when the slide racks, and their positions are relative to
    // the slide's centre. Those parented to `m`, such as the frame, the muzzle and the hammer,
    // stay put.
    Transform& s = slide.GetTransform();
    // Three ridges at z -0.24, -0.21 and -0.18 near the slide's rear end. At 0.115 they are
    // slightly wider than the 0.11 slide, so they stand out at its sides instead of sharing its
    // faces.
    for (int i = 0; i < 3; ++i)
        Part(world, "serration" + std::to_string(i), s, PrimitiveMesh::Box({0.115f, 0.08f, 0.012f}), polymer,
             {0, 0, -0.24f + 0.03f * static_cast<float>(i)});
    Part(world, "rearSight", s, PrimitiveMesh::Box({0.08f, 0.03f, 0.02f}), polymer, {0, 0.06f, -0.25f});
    // The sight's rear face lies at z -0.26 and this strip reaches back to -0.2645, so the dots
    // show in front of it to a player looking from behind.
    Part(world, "rearDots", s, PrimitiveMesh::Box({0.06f, 0.012f, 0.005f}), sights, {0, 0.065f, -0.262f});
    Part(world, "frontSight", s, PrimitiveMesh::Box({0.02f, 0.035f, 0.02f}), sights, {0, 0.065f, 0.25f});
    Part(world, "frame", m, PrimitiveMesh::Box({0.1f, 0.07f, 0.46f}), polymer, {0, -0.02f, 0.03f});
    Part(world, "muzzle", m, PrimitiveMesh::Cylinder(0.028f, 0.05f, 12), steel, {0, 0.07f, 0.31f}, kAlongZ);
    Part(world, "grip", m, PrimitiveMesh::Box({0.095f, 0.3f, 0.14f}), polymer, {0, -0.19f, -0.17f},
         {15, 0, 0});
    // Wider than the grip, 0.11 against 0.095, so the wood shows at both sides. It shares the
    // grip's 15 degree rake, as does the magazine base; change the three angles together.
    Part(world, "gripPanels", m, PrimitiveMesh::Box({0.11f, 0.2f, 0.1f}), wood, {0, -0.19f, -0.18f},
         {15, 0, 0});
    Part(world, "magazineBase", m, PrimitiveMesh::Box({0.1f, 0.03f, 0.15f}), steel, {0, -0.34f, -0.22f},
         {15, 0, 0});
    Part(world, "triggerGuard", m, PrimitiveMesh::Box({0.03f, 0.022f, 0.17f}), polymer, {0, -0.13f, 0.0f});
    Part(world, "guardFront", m, PrimitiveMesh::Box({0.03f, 0.09f, 0.025f}), polymer, {0, -0.09f, 0.08f});
    Part(world, "trigger", m, PrimitiveMesh::Box({0.02f, 0.06f, 0.02f}), steel, {0, -0.09f, -0.01f},
         {-15, 0, 0});
    Part(world, "hammer", m, PrimitiveMesh::Box({0.04f, 0.06f, 0.04f}), steel, {0, 0.09f, -0.27f},
         {25, 0, 0});

    // In line with the "muzzle" part, which is also at height 0.07. The part ends at z 0.335 and
    // posFire lands at 0.26 + 0.08 = 0.34, just clear of the metal.
    SceneObject& barrel = Locator(world, "barrel", m, {0, 0.07f, 0.26f});
    auto& sensor = barrel.AddComponent<Sensor>();
    sensor.raycastType = Sensor::Type::LineCast;
    sensor.raycastLength = 20;
    // Both layers are needed for the sensor to find the boss in either state, on its normal layer
    // or on its ragdoll one.
    sensor.hitMask = Layers::BossMask | Layers::BossRagdollMask;
    SceneObject& muzzle = Locator(world, "posFire", barrel.GetTransform(), {0, 0, 0.08f});

    // Each shot: the gun jumps back and up while the slide racks and returns.
    const Vector3 slideAt = slide.GetTransform().LocalPosition();
    // Keys are local positions, not offsets, so the slide's are built on slideAt while the mesh,
    // which rests at zero, can use plain numbers. The slide goes from z 0.02 to -0.08 in 0.02
    // seconds and is home at 0.09, before the gun settles at 0.16. Its 0.1 of travel is in model
    // units, 0.21 after scaling; the mesh's 0.12 kick is in the root's space and is not scaled.
    auto& pistol = Finish<Pistol>(
        root, mesh, muzzle, sensor,
        Graph({{"mesh", {{0, Vector3(0)}, {0.03f, {0, 0.03f, -0.12f}}, {0.16f, Vector3(0)}}, {}, {}},
               {"mesh/slide",
                {{0, slideAt}, {0.02f, slideAt + Vector3(0, 0, -0.1f)}, {0.09f, slideAt}},
                {},
                {}}},
              false));
    pistol.PrefabRayTrail = trail->GetComponent<engine::LineRenderer>();
    root.SetActive(true);
    return root;
}

// Needs no template, so unlike BuildPistol it has no failure check of its own.
engine::SceneObject& BuildFlame(engine::World& world, engine::Transform* parent) {
    SceneObject& root = Root(world, "Fire", parent);
    SceneObject& mesh = Model(world, root);
    Transform& m = mesh.GetTransform();
    auto tank = Material::Lit("flameTank", {0.78f, 0.14f, 0.1f, 1});
    auto metal = Material::Lit("flameMetal", {0.45f, 0.46f, 0.48f, 1});
    auto dark = Material::Lit("flameDark", {0.13f, 0.13f, 0.14f, 1});
    auto brass = Material::Lit("flameBrass", {0.8f, 0.6f, 0.25f, 1});
    auto gauge = Glowing("flameGauge", {0.95f, 0.95f, 0.9f, 1}, {0.3f, 0.3f, 0.28f, 1});

    // Twin tanks under the back, their ends and gauge towards the player.
    for (float side : {-1.0f, 1.0f}) {
        const std::string name = side < 0 ? "tankLeft" : "tankRight";
        Part(world, name, m, PrimitiveMesh::Capsule(0.1f, 0.48f, 16, 6), tank, {0.11f * side, -0.17f, -0.26f},
             kAlongZ);
        // The band's radius is 0.104 against the tank's 0.1, enough to lie visibly on the surface
        // rather than inside it.
        Part(world, name + "Band", m, PrimitiveMesh::Cylinder(0.104f, 0.04f, 16), dark,
             {0.11f * side, -0.17f, -0.2f}, kAlongZ);
    }
    // The gauge's face ends at z -0.485 and its wider rim at -0.465, so the lit dial stands proud
    // of the dark ring on the player's side.
    Part(world, "gauge", m, PrimitiveMesh::Cylinder(0.05f, 0.03f, 14), gauge, {0, -0.06f, -0.47f}, kAlongZ);
    Part(world, "gaugeRim", m, PrimitiveMesh::Cylinder(0.058f, 0.02f, 14), dark, {0, -0.06f, -0.455f},
         kAlongZ);
    Part(world, "hose", m, PrimitiveMesh::Cylinder(0.025f, 0.26f, 10), dark, {0, -0.12f, 0.03f}, {55, 0, 0});

    Part(world, "tube", m, PrimitiveMesh::Cylinder(0.055f, 0.9f, 14), metal, {0, 0, 0.05f}, kAlongZ);
    Part(world, "tubeCap", m, PrimitiveMesh::Cylinder(0.07f, 0.05f, 14), dark, {0, 0, -0.4f}, kAlongZ);
    // Sleeves nest by radius: tube 0.055, shield 0.085, ribs 0.092. The ribs at z 0.22, 0.32 and
    // 0.42 all fall within the shield, which runs from 0.17 to 0.49.
    Part(world, "heatShield", m, PrimitiveMesh::Cylinder(0.085f, 0.32f, 14), dark, {0, 0, 0.33f}, kAlongZ);
    for (int i = 0; i < 3; ++i)
        Part(world, "shieldRib" + std::to_string(i), m, PrimitiveMesh::Cylinder(0.092f, 0.02f, 14), metal,
             {0, 0, 0.22f + 0.1f * static_cast<float>(i)}, kAlongZ);
    Part(world, "grip", m, PrimitiveMesh::Box({0.08f, 0.22f, 0.1f}), dark, {0, -0.14f, -0.02f}, {15, 0, 0});
    Part(world, "foregrip", m, PrimitiveMesh::Box({0.07f, 0.16f, 0.08f}), dark, {0, -0.12f, 0.25f});

    // Everything at the nozzle is placed from here, so the cone, pilot light, sensor and flames
    // move as one. The ring's front is at z 0.55 + 0.09 + 0.0125 = 0.6525 and posFire at 0.66, so
    // the fire starts just outside the brass.
    SceneObject& nozzle = Locator(world, "nozzle", m, {0, 0, 0.55f});
    Transform& n = nozzle.GetTransform();
    Part(world, "nozzleCone", n, PrimitiveMesh::Cone(0.09f, 0.14f, 16), brass, {0, 0, 0.02f}, kFlaredZ);
    Part(world, "nozzleRing", n, PrimitiveMesh::Cylinder(0.095f, 0.025f, 16), brass, {0, 0, 0.09f}, kAlongZ);
    Part(world, "pilotLight", n, PrimitiveMesh::Sphere(0.028f, 10, 8),
         Material::Unlit("flamePilot", {0.4f, 0.7f, 1, 1}, BlendMode::Additive), {0, -0.085f, 0.05f});
    // The flame reaches about four units; a body anywhere in it is pushed.
    auto& sensor = nozzle.AddComponent<Sensor>();
    // The other two guns cast a line; a swept sphere also catches a body that is off the nozzle's
    // axis but within the width of the stream.
    sensor.raycastType = Sensor::Type::SphereCast;
    sensor.raycastThin = 0.35f;
    sensor.raycastLength = 6;
    sensor.hitMask = Layers::BossMask | Layers::BossRagdollMask;
    SceneObject& muzzle = Locator(world, "posFire", n, {0, 0, 0.11f});

    // The weapon is handed only these two objects. The smoke is made a child of `fire`, so it
    // belongs to the flames and needs no reference of its own.
    SceneObject& hot = AddParticles(world, muzzle, kFlameCore).Owner();
    SceneObject& fire = AddParticles(world, muzzle, kFlames).Owner();
    // Under the flames wherever the two meet, so it never dims them.
    AddParticles(world, fire, kFlameSmoke).drawOrder = -1;

    // A rumble as the fuel roars through.
    auto& flame = Finish<Flame>(root, mesh, muzzle, sensor,
                                Graph({{"mesh",
                                        {{0, Vector3(0)},
                                         {0.03f, {0.006f, 0.004f, -0.012f}},
                                         {0.06f, {-0.005f, -0.003f, -0.006f}},
                                         {0.09f, {0.003f, 0.005f, -0.01f}},
                                         {0.12f, Vector3(0)}},
                                        {},
                                        {}}},
                                      true));
    flame.hotFireGunFx = hot;
    flame.fireGunFx = fire;
    root.SetActive(true);
    return root;
}

engine::SceneObject& BuildElectronic(engine::World& world, engine::Transform* parent) {
    SceneObject& root = Root(world, "Electric", parent);
    SceneObject& mesh = Model(world, root);
    Transform& m = mesh.GetTransform();
    auto body = Material::Lit("electricBody", {0.2f, 0.24f, 0.32f, 1});
    auto dark = Material::Lit("electricDark", {0.1f, 0.11f, 0.13f, 1});
    auto copper = Glowing("electricCopper", {0.85f, 0.45f, 0.2f, 1}, {0.12f, 0.05f, 0.01f, 1});
    // Shared by the charge window and the glowing tip, so both always have the same colour.
    auto charge = Material::Unlit("electricCharge", {0.45f, 0.85f, 1, 1}, BlendMode::Additive);
    auto glass = Glowing("electricCapacitor", {0.3f, 0.55f, 0.8f, 1}, {0.1f, 0.3f, 0.5f, 1});

    Part(world, "body", m, PrimitiveMesh::Box({0.16f, 0.18f, 0.46f}), body, {0, 0, -0.16f});
    Part(world, "backPlate", m, PrimitiveMesh::Cylinder(0.1f, 0.05f, 18), dark, {0, 0, -0.41f}, kAlongZ);
    // The charge window, seen from behind.
    Part(world, "chargeWindow", m, PrimitiveMesh::Cylinder(0.065f, 0.02f, 18), charge, {0, 0, -0.44f},
         kAlongZ);
    for (float side : {-1.0f, 1.0f})
        Part(world, side < 0 ? "capacitorLeft" : "capacitorRight", m,
             PrimitiveMesh::Capsule(0.04f, 0.32f, 12, 4), glass, {0.11f * side, 0.07f, -0.14f}, kAlongZ);
    Part(world, "grip", m, PrimitiveMesh::Box({0.09f, 0.24f, 0.11f}), dark, {0, -0.19f, -0.24f}, {15, 0, 0});
    Part(world, "trigger", m, PrimitiveMesh::Box({0.02f, 0.06f, 0.02f}), copper, {0, -0.11f, -0.13f});

    Part(world, "rod", m, PrimitiveMesh::Cylinder(0.03f, 0.5f, 12), copper, {0, 0, 0.3f}, kAlongZ);
    // The coils taper towards the tip: radii 0.085, 0.075, 0.065 and 0.055 at z 0.12, 0.21, 0.30
    // and 0.39. A fifth at this step would be at 0.48 and run into the insulator.
    for (int i = 0; i < 4; ++i)
        Part(world, "coil" + std::to_string(i), m,
             PrimitiveMesh::Cylinder(0.085f - 0.01f * static_cast<float>(i), 0.04f, 18), copper,
             {0, 0, 0.12f + 0.09f * static_cast<float>(i)}, kAlongZ);
    Part(world, "insulator", m, PrimitiveMesh::Cylinder(0.045f, 0.05f, 14), dark, {0, 0, 0.5f}, kAlongZ);
    Part(world, "glowTip", m, PrimitiveMesh::Sphere(0.06f, 16, 10), charge, {0, 0, 0.57f});

    // At the same point as "glowTip" but not its child, so the tip's pulsing scale does not reach
    // the sensor, the muzzle or the effects below it. The muzzle at z 0.62 lies just inside the
    // tip's surface at 0.63, so the bolt seems to leave the ball itself.
    SceneObject& emitter = Locator(world, "emitter", m, {0, 0, 0.57f});
    auto& sensor = emitter.AddComponent<Sensor>();
    sensor.raycastType = Sensor::Type::LineCast;
    sensor.raycastLength = 20;
    sensor.hitMask = Layers::BossMask | Layers::BossRagdollMask;
    SceneObject& muzzle = Locator(world, "posFire", emitter.GetTransform(), {0, 0, 0.05f});

    SceneObject& fx = AddParticles(world, muzzle, kDischarge).Owner();
    AddParticles(world, fx, kDischargeGlow);

    // A hot white-blue core over a wide blue glow, both soft-edged; re-jagged about fourteen times a
    // second and flickering as it does.
    SceneObject& bolt = world.CreateObject("boltEffect", &root.GetTransform());
    // The bolt's object hangs from the root, not from "mesh", which keeps it clear of the model
    // scale and of the buzz in the firing clip.
    auto& line = bolt.AddComponent<engine::LineRenderer>();
    line.SetMaterial(Material::Unlit("boltEffect", Color::White(), BlendMode::Additive));
    // The texture goes on the material set in the line before, so the two calls cannot be swapped.
    line.GetMaterial()->texture = engine::LineRenderer::SoftEdgeTexture();
    SceneObject& boltGlow = world.CreateObject("boltGlow", &bolt.GetTransform());
    auto& halo = boltGlow.AddComponent<engine::LineRenderer>();
    // Blended rather than added, so the glow still tints the white skeleton it strikes.
    halo.SetMaterial(Material::Unlit("boltGlow", Color::White(), BlendMode::Transparent));
    halo.GetMaterial()->texture = engine::LineRenderer::SoftEdgeTexture();
    auto& lightning = bolt.AddComponent<engine::LightningBoltEffect>();
    // Only the start is tied down here; the end point comes from the gun as it fires. The halo is
    // 0.8 wide round a 0.12 core, and being a child of the bolt's object it goes on and off with
    // it.
    lightning.startPointObject = muzzle;
    lightning.glow = halo;
    lightning.segments = 10;
    lightning.jitter = 0.22f;
    lightning.refreshInterval = 0.07f;
    lightning.width = 0.12f;
    lightning.color = {1.6f, 1.8f, 2.2f, 1};
    lightning.glowWidth = 0.8f;
    lightning.glowColor = {0.35f, 0.55f, 1, 0.6f};
    lightning.flicker = 0.5f;

    // A buzz through the body while the tip pulses.
    const Vector3 tipScale(1);
    // Each track ends on the value it began with, so the looping clip repeats without a jump. The
    // tip has scale keys alone, swelling to 1.5 times its size at 0.05 seconds, and its path
    // depends on the part being named "glowTip".
    auto& gun = Finish<Electronic>(
        root, mesh, muzzle, sensor,
        Graph({{"mesh",
                {{0, Vector3(0)},
                 {0.025f, {0.004f, -0.003f, -0.006f}},
                 {0.05f, {-0.004f, 0.003f, -0.004f}},
                 {0.075f, Vector3(0)}},
                {},
                {}},
               {"mesh/glowTip", {}, {}, {{0, tipScale}, {0.05f, tipScale * 1.5f}, {0.1f, tipScale}}}},
              true));
    gun.fx = fx;
    gun.boltEffect = lightning;
    root.SetActive(true);
    return root;
}

}  // namespace content
