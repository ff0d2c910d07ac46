/*
 * Assembles the four hand-held launchers out of primitive meshes, each as a root object with a
 * visible model and a firing point beneath it. The builders at the end pass their weapon
 * component, object name, model function and muzzle distance to one shared template, which creates
 * the hierarchy, attaches the animator and wires the component's references. The model functions
 * just add parts under the transform they are given, with positive z pointing the way the weapon
 * fires. The pose clips find the model by the object name "mesh", so that name has to stay the
 * same in the clips and in the hierarchy.
 */
#include "content/launchers.hpp"

#include <memory>
#include <string>
#include <utility>

#include "content/model_parts.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/scene/world.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/bee.hpp"
#include "weapons/rocket.hpp"
#include "weapons/rotate_target.hpp"
#include "weapons/vampire.hpp"
#include "weapons/watermelon.hpp"

namespace content {
namespace {

using engine::Material;
using engine::PrimitiveMesh;
using engine::SceneObject;
using engine::Vector3;

// Rest, and a wind-up over the 0.2 s before the first launch: drawn back and up, then thrown
// forward as the projectile leaves (the model is hidden from then on while the finger is held).
std::shared_ptr<const engine::PoseGraph> LauncherGraph() {
    // A single key at time 0 holds the model at its origin, unrotated. The wind-up ends off the
    // origin, so this clip is what brings the model back.
    auto rest = std::make_shared<engine::PoseClip>();
    rest->tracks.push_back({"mesh", {{0, Vector3(0)}}, {{0, engine::math::Identity()}}, {}});
    auto windUp = std::make_shared<engine::PoseClip>();
    // By 0.16 s the model is 0.25 back, 0.06 up and pitched by 12 degrees. The last 0.04 s carries
    // it 0.37 forward, from -0.25 to 0.12, and levels it, which gives the throw its snap.
    windUp->tracks.push_back({"mesh",
                              {{0, Vector3(0)}, {0.16f, {0, 0.06f, -0.25f}}, {0.2f, {0, 0, 0.12f}}},
                              {{0, engine::math::Identity()},
                               {0.16f, engine::math::Euler({-12, 0, 0})},
                               {0.2f, engine::math::Identity()}},
                              {}});
    auto graph = std::make_shared<engine::PoseGraph>();
    graph->AddState("Idle", rest)
        .AddState("ShotAk", windUp, false)
        .AddAnyStateTransition("ShotAk", "ShotAk")
        .AddAnyStateTransition("Idle", "Idle");
    return graph;
}

// The launcher object, its model (made by `model` under `mesh`) and its muzzle `muzzleZ` ahead.
template <class Launcher>
SceneObject& BuildLauncher(engine::World& world, engine::Transform* parent, const char* name,
                           void (*model)(engine::World&, engine::Transform&), float muzzleZ) {
    SceneObject& root = world.CreateObject(name, parent);
    // The whole model hangs under this one object, so a single animation track moves all its parts
    // and the launcher needs one reference to reach them.
    SceneObject& mesh = world.CreateObject("mesh", &root.GetTransform());
    model(world, mesh.GetTransform());
    // A sibling of the model, not its child: the wind-up moves "mesh" alone, so the firing point
    // stays put while the model is drawn back.
    SceneObject& muzzle = world.CreateObject("posFire", &root.GetTransform());
    muzzle.GetTransform().SetLocalPosition({0, 0, muzzleZ});

    auto& animator = root.AddComponent<engine::Animator>();
    animator.SetGraph(LauncherGraph());
    // The references are filled in after AddComponent returns, so nothing the component does while
    // it is being added can rely on them.
    auto& launcher = root.AddComponent<Launcher>();
    launcher.animator = animator;
    launcher.posFire = muzzle.GetTransform();
    launcher.mesh = mesh;
    root.AddComponent<RotateTarget>();
    return root;
}

void RocketLauncherModel(engine::World& world, engine::Transform& m) {
    auto olive = Material::Lit("launcherTube", {0.33f, 0.4f, 0.27f, 1});
    auto dark = Material::Lit("launcherDark", {0.13f, 0.13f, 0.14f, 1});
    auto red = Material::Lit("rocketNose", {0.85f, 0.15f, 0.1f, 1});
    Part(world, "tube", m, PrimitiveMesh::Cylinder(0.16f, 1.3f, 18), olive, {0, 0, -0.1f}, kAlongZ);
    Part(world, "rearFlare", m, PrimitiveMesh::Cone(0.24f, 0.25f, 18), dark, {0, 0, -0.78f}, {-90, 0, 0});
    Part(world, "frontRing", m, PrimitiveMesh::Cylinder(0.19f, 0.08f, 18), dark, {0, 0, 0.52f}, kAlongZ);
    Part(world, "grip", m, PrimitiveMesh::Box({0.08f, 0.24f, 0.1f}), dark, {0, -0.25f, 0.05f}, {-15, 0, 0});
    Part(world, "trigger", m, PrimitiveMesh::Box({0.07f, 0.2f, 0.09f}), dark, {0, -0.22f, -0.3f},
         {-10, 0, 0});
    Part(world, "sight", m, PrimitiveMesh::Box({0.06f, 0.14f, 0.12f}), dark, {-0.12f, 0.2f, 0.15f});
    // The loaded rocket's nose shows out of the tube.
    Part(world, "rocketNose", m, PrimitiveMesh::Cone(0.12f, 0.26f, 16), red, {0, 0, 0.68f}, kAlongZ);
}

void HiveModel(engine::World& world, engine::Transform& m) {
    auto straw = Material::Lit("hiveStraw", {0.86f, 0.64f, 0.28f, 1});
    auto band = Material::Lit("hiveBand", {0.7f, 0.48f, 0.18f, 1});
    auto dark = Material::Lit("hiveDoor", {0.12f, 0.08f, 0.04f, 1});
    // Coiled straw: rounded rings narrowing to the top, one mesh drawn at four sizes.
    const float radii[] = {0.36f, 0.34f, 0.29f, 0.21f};
    // Radius 0.5 makes the sphere one unit across, so a scale of twice the wanted radius gives the
    // right width: 2 * 0.36 makes the lowest ring 0.72 wide.
    const auto ring = PrimitiveMesh::Sphere(0.5f, 18, 10);
    // Ring centres rise by 0.14 from -0.18 to 0.24 while each ring is 0.2 high, so neighbours
    // overlap by 0.06 and leave no gap. The count must match the entries in `radii`.
    for (int i = 0; i < 4; ++i)
        Part(world, "ring" + std::to_string(i), m, ring, i % 2 ? band : straw,
             {0, -0.18f + 0.14f * static_cast<float>(i), 0}, Vector3(0), {2 * radii[i], 0.2f, 2 * radii[i]});
    Part(world, "door", m, PrimitiveMesh::Cylinder(0.09f, 0.04f, 14), dark, {0, -0.12f, 0.33f}, kAlongZ);
    // A bee waiting at the door, facing out.
    auto yellow = Material::Lit("beeStripe", {0.98f, 0.78f, 0.1f, 1});
    auto black = Material::Lit("beeBlack", {0.08f, 0.07f, 0.05f, 1});
    // The bee has its own object so that it can be placed and scaled as one. Its parts are in the
    // bee's units: the sting at 0.2 lands 0.16 ahead of the bee's centre after the 0.8 scale.
    SceneObject& bee = world.CreateObject("bee", &m);
    bee.GetTransform().SetLocalPosition({0.05f, 0.0f, 0.43f});
    bee.GetTransform().SetLocalScale(Vector3(0.8f));
    engine::Transform& b = bee.GetTransform();
    Part(world, "body", b, PrimitiveMesh::Capsule(0.1f, 0.34f, 12, 4), yellow, Vector3(0), kAlongZ);
    // Slightly wider than the body, 0.104 against 0.1, so the band shows on the surface instead of
    // being buried in it.
    Part(world, "band", b, PrimitiveMesh::Cylinder(0.104f, 0.05f, 12), black, {0, 0, 0.02f}, kAlongZ);
    Part(world, "sting", b, PrimitiveMesh::Cone(0.03f, 0.09f, 8), black, {0, 0, 0.2f}, kAlongZ);
}

void BigTeethModel(engine::World& world, engine::Transform& m) {
    auto gum = Material::Lit("vampireGum", {0.8f, 0.3f, 0.35f, 1});
    auto enamel = Material::Lit("vampireTooth", {0.97f, 0.96f, 0.9f, 1});
    const auto gumMesh = PrimitiveMesh::Capsule(0.13f, 0.8f, 16, 5);
    const auto tooth = PrimitiveMesh::Box({0.1f, 0.15f, 0.09f});
    const auto fang = PrimitiveMesh::Cone(0.06f, 0.26f, 12);
    // The sign mirrors each row about height 0: gums at 0.17 and -0.17, teeth at 0.07 and -0.07.
    // Five teeth run from x = -0.24 to 0.24 in steps of 0.12, and their width of 0.1 leaves gaps
    // of 0.02.
    for (float jaw : {1.0f, -1.0f}) {
        Part(world, jaw > 0 ? "upperGum" : "lowerGum", m, gumMesh, gum, {0, 0.17f * jaw, 0.05f}, {0, 0, 90});
        // The grin faces the player, who holds the teeth from behind.
        for (int i = 0; i < 5; ++i)
            Part(world, std::string(jaw > 0 ? "upper" : "lower") + "Tooth" + std::to_string(i), m, tooth,
                 enamel, {-0.24f + 0.12f * static_cast<float>(i), 0.07f * jaw, -0.1f});
    }
    // One pair serves both jaws, so the fangs sit at height 0 beyond the outermost teeth; the half
    // turn about x points the cones down.
    for (float side : {-1.0f, 1.0f})
        Part(world, side < 0 ? "fangLeft" : "fangRight", m, fang, enamel, {0.33f * side, 0.0f, -0.1f},
             {180, 0, 0});
}

void HeldMelonModel(engine::World& world, engine::Transform& m) {
    const Vector3 oblong{1, 1, 1.25f};
    Part(world, "rind", m, PrimitiveMesh::Sphere(0.42f, 22, 16),
         Material::Lit("melonRind", {0.3f, 0.62f, 0.2f, 1}), Vector3(0), Vector3(0), oblong);
    auto stripe = Material::Lit("melonStripe", {0.1f, 0.3f, 0.08f, 1});
    // Each stripe is a larger sphere squashed to 0.3 of its width, so only its rim breaks through
    // the rind: 0.445 against 0.42. A rim shows on both sides, so six turns of 30 degrees cover
    // the full circle with twelve stripes.
    for (int i = 0; i < 6; ++i)
        Part(world, "stripe" + std::to_string(i), m, PrimitiveMesh::Sphere(0.445f, 22, 16), stripe,
             Vector3(0), {0, 0, 30.0f * static_cast<float>(i)}, oblong * Vector3(0.3f, 1.0f, 1.0f));
    // The rind ends at z = -0.525 (0.42 * 1.25), so the stalk at -0.55 sits on the end facing the
    // holder.
    Part(world, "stalk", m, PrimitiveMesh::Cylinder(0.025f, 0.1f, 8),
         Material::Lit("melonStalk", {0.45f, 0.35f, 0.15f, 1}), {0, 0, -0.55f}, kAlongZ);
}

}  // namespace

engine::SceneObject& BuildRocket(engine::World& world, engine::Transform* parent) {
    return BuildLauncher<Rocket>(world, parent, "Rocket", RocketLauncherModel, 0.7f);
}

engine::SceneObject& BuildBee(engine::World& world, engine::Transform* parent) {
    return BuildLauncher<Bee>(world, parent, "Bee", HiveModel, 0.5f);
}

engine::SceneObject& BuildVampire(engine::World& world, engine::Transform* parent) {
    return BuildLauncher<Vampire>(world, parent, "VampireTeeth", BigTeethModel, 0.2f);
}

// With a muzzle distance of 0 the firing point coincides with the centre of the held melon.
engine::SceneObject& BuildWatermelon(engine::World& world, engine::Transform* parent) {
    return BuildLauncher<Watermelon>(world, parent, "WaterMelon", HeldMelonModel, 0.0f);
}

}  // namespace content
