#include "content/boss_rig.hpp"

#include <array>
#include <stdexcept>
#include <string>

#include "content/looks.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/primitive_mesh.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"

namespace content {
namespace {

using engine::CapsuleCollider;
using engine::Vector3;
using Axis = CapsuleCollider::Axis;

struct BoneSpec {
    const char* name;
    int parent;      // index into the table, -1 for the pelvis
    Vector3 joint;   // the bone's origin in its parent's space: where the joint sits
    float radius;    // the capsule's radius ...
    float length;    // ... whole length ...
    Axis axis;       // ... direction ...
    Vector3 centre;  // ... and centre in the bone's space
    float mass;
    float swing1, swing2, twist;  // joint limits in degrees
};

// Chunky proportions: a big round head on a heavy chest, short thick limbs, arms hanging at the sides.
// The feet stand at y = 0 of the boss's root.
constexpr std::array<BoneSpec, 11> kBones{{
    {"Pelvis", -1, {0, 1.42f, 0}, 0.30f, 0.80f, Axis::X, {0, 0, 0}, 6, 0, 0, 0},
    {"Chest", 0, {0, 0.15f, 0}, 0.45f, 1.05f, Axis::Y, {0, 0.45f, 0}, 9, 25, 20, 15},
    {"Head", 1, {0, 0.98f, 0}, 0.36f, 0.80f, Axis::Y, {0, 0.36f, 0}, 3, 35, 30, 40},
    {"UpperArm_L", 1, {-0.6f, 0.78f, 0}, 0.13f, 0.66f, Axis::Y, {0, -0.28f, 0}, 1.5f, 70, 40, 30},
    {"LowerArm_L", 3, {0, -0.60f, 0}, 0.11f, 0.60f, Axis::Y, {0, -0.27f, 0}, 1, 60, 20, 20},
    {"UpperArm_R", 1, {0.6f, 0.78f, 0}, 0.13f, 0.66f, Axis::Y, {0, -0.28f, 0}, 1.5f, 70, 40, 30},
    {"LowerArm_R", 5, {0, -0.60f, 0}, 0.11f, 0.60f, Axis::Y, {0, -0.27f, 0}, 1, 60, 20, 20},
    {"UpperLeg_L", 0, {-0.22f, -0.08f, 0}, 0.16f, 0.72f, Axis::Y, {0, -0.32f, 0}, 2.5f, 50, 25, 20},
    {"LowerLeg_L", 7, {0, -0.68f, 0}, 0.13f, 0.70f, Axis::Y, {0, -0.31f, 0}, 2, 60, 15, 15},
    {"UpperLeg_R", 0, {0.22f, -0.08f, 0}, 0.16f, 0.72f, Axis::Y, {0, -0.32f, 0}, 2.5f, 50, 25, 20},
    {"LowerLeg_R", 9, {0, -0.68f, 0}, 0.13f, 0.70f, Axis::Y, {0, -0.31f, 0}, 2, 60, 15, 15},
}};
constexpr int kHead = 2, kChest = 1;

// A capsule mesh standing along +y, turned onto the bone's axis.
glm::mat4 AxisTurn(Axis axis) {
    switch (axis) {
        case Axis::X:
            return glm::mat4_cast(engine::math::Euler({0, 0, 90}));
        case Axis::Z:
            return glm::mat4_cast(engine::math::Euler({90, 0, 0}));
        case Axis::Y:
            break;
    }
    return glm::mat4(1);
}

// Adds `part`, placed by `toMesh`, to sub-mesh `subMesh` of `into`, every vertex moved by `bone` alone.
void Append(std::vector<engine::Mesh>& subMeshes, const engine::Mesh& part, const glm::mat4& toMesh, int bone,
            size_t subMesh) {
    engine::Mesh& into = subMeshes.at(subMesh);
    const auto base = static_cast<uint32_t>(into.vertices.size());
    const glm::mat3 normalTurn = glm::transpose(glm::inverse(glm::mat3(toMesh)));
    for (size_t i = 0; i < part.vertices.size(); ++i) {
        into.vertices.push_back(Vector3(toMesh * glm::vec4(part.vertices[i], 1)));
        into.normals.push_back(glm::normalize(normalTurn * part.normals[i]));
        into.uv.push_back(part.uv[i]);
        engine::BoneWeight w;
        w.boneIndex[0] = bone;
        w.weight[0] = 1;
        into.boneWeights.push_back(w);
    }
    for (uint32_t index : part.triangles) into.triangles.push_back(base + index);
}

// Concatenates the sub-meshes into one mesh with one sub-mesh (material slot) each.
std::shared_ptr<engine::Mesh> Join(const char* name, const std::vector<engine::Mesh>& parts) {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = name;
    for (const engine::Mesh& part : parts) {
        const auto base = static_cast<uint32_t>(mesh->vertices.size());
        engine::SubMesh range{static_cast<uint32_t>(mesh->triangles.size()),
                              static_cast<uint32_t>(part.triangles.size())};
        mesh->vertices.insert(mesh->vertices.end(), part.vertices.begin(), part.vertices.end());
        mesh->normals.insert(mesh->normals.end(), part.normals.begin(), part.normals.end());
        mesh->uv.insert(mesh->uv.end(), part.uv.begin(), part.uv.end());
        mesh->boneWeights.insert(mesh->boneWeights.end(), part.boneWeights.begin(), part.boneWeights.end());
        for (uint32_t index : part.triangles) mesh->triangles.push_back(base + index);
        mesh->subMeshes.push_back(range);
    }
    return mesh;
}

std::shared_ptr<engine::Material> RequireMaterial(const ContentCatalog& catalog, const char* name) {
    auto material = catalog.FindMaterial(name);
    if (!material) throw std::out_of_range(std::string("the boss needs the material '") + name + "'");
    return material;
}

glm::mat4 Place(Vector3 position, Vector3 euler = Vector3(0), Vector3 scale = Vector3(1)) {
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(engine::math::Euler(euler)) *
           glm::scale(glm::mat4(1), scale);
}

// Sub-meshes: 0 skin (the slot the boss's looks swap), 1 eye whites, 2 pupils, brows and mouth.
std::shared_ptr<engine::Mesh> BodyMesh(const std::vector<glm::mat4>& boneToMesh) {
    std::vector<engine::Mesh> parts(3);
    for (size_t i = 0; i < kBones.size(); ++i) {
        const BoneSpec& b = kBones[i];
        auto capsule = engine::PrimitiveMesh::Capsule(b.radius, b.length, 20, 8);
        Append(parts, *capsule, boneToMesh[i] * glm::translate(glm::mat4(1), b.centre) * AxisTurn(b.axis),
               static_cast<int>(i), 0);
    }
    // Hands and feet: round fists and flat boots on the ends of the limbs.
    auto fist = engine::PrimitiveMesh::Sphere(0.16f, 14, 10);
    auto boot = engine::PrimitiveMesh::Box({0.32f, 0.16f, 0.46f});
    for (int forearm : {4, 6}) Append(parts, *fist, boneToMesh[forearm] * Place({0, -0.62f, 0}), forearm, 0);
    for (int shin : {8, 10}) Append(parts, *boot, boneToMesh[shin] * Place({0, -0.58f, -0.08f}), shin, 0);
    // The face looks at the camera (negative z) from the front of the head.
    const int head = kHead;
    auto eye = engine::PrimitiveMesh::Sphere(0.1f, 14, 10);
    auto pupil = engine::PrimitiveMesh::Sphere(0.05f, 10, 8);
    auto bar = engine::PrimitiveMesh::Box({0.2f, 0.05f, 0.06f});
    for (float side : {-1.0f, 1.0f}) {
        Append(parts, *eye, boneToMesh[head] * Place({0.13f * side, 0.46f, -0.3f}), head, 1);
        Append(parts, *pupil, boneToMesh[head] * Place({0.12f * side, 0.45f, -0.39f}), head, 2);
        // Brows slant down to the middle: the boss always looks a little cross.
        Append(parts, *bar, boneToMesh[head] * Place({0.14f * side, 0.6f, -0.33f}, {0, 0, 18 * side}), head,
               2);
    }
    Append(parts, *engine::PrimitiveMesh::Box({0.26f, 0.06f, 0.06f}),
           boneToMesh[head] * Place({0, 0.24f, -0.33f}), head, 2);
    return Join("bossMesh", parts);
}

// The x-ray look: thin bones along each capsule and a skull, one sub-mesh.
std::shared_ptr<engine::Mesh> SkeletonMesh(const std::vector<glm::mat4>& boneToMesh) {
    std::vector<engine::Mesh> parts(1);
    for (size_t i = 0; i < kBones.size(); ++i) {
        const BoneSpec& b = kBones[i];
        const bool skull = static_cast<int>(i) == kHead;
        auto shape = skull ? engine::PrimitiveMesh::Sphere(b.radius * 0.85f, 16, 12)
                           : engine::PrimitiveMesh::Capsule(b.radius * 0.35f, b.length * 0.9f, 10, 4);
        Append(parts, *shape, boneToMesh[i] * glm::translate(glm::mat4(1), b.centre) * AxisTurn(b.axis),
               static_cast<int>(i), 0);
    }
    // Ribs across the chest.
    auto rib = engine::PrimitiveMesh::Capsule(0.035f, 0.75f, 8, 3);
    for (int r = 0; r < 4; ++r)
        Append(parts, *rib, boneToMesh[kChest] * Place({0, 0.2f + 0.14f * r, -0.08f}, {0, 0, 90}), kChest, 0);
    return Join("skeletonMesh", parts);
}

}  // namespace

engine::Transform& BossRig::Bone(std::string_view name) const {
    for (const auto& bone : bones)
        if (bone && bone->Owner().Name() == name) return *bone;
    throw std::out_of_range("the boss has no bone named '" + std::string(name) + "'");
}

BossRig BuildBossRig(engine::World& world, const ContentCatalog& catalog, Vector3 feet) {
    BossRig rig;
    engine::SceneObject& root = world.CreateObject(std::string(BossRig::kRootName));
    rig.root = root;
    // The main collider stands for the whole body while it is animated.
    root.AddComponent<CapsuleCollider>(0.75f, BossRig::kHeight, Axis::Y, Vector3(0, BossRig::kHeight / 2, 0));
    auto& rootBody = root.AddComponent<engine::RigidBody>(20.0f);
    rootBody.SetKinematic(true);

    engine::SceneObject& skeleton =
        world.CreateObject(std::string(BossRig::kSkeletonName), &root.GetTransform());
    rig.skeleton = skeleton;
    // The body is built facing along the root's +z; the level's start rotation, a half turn about
    // y, turns it to the camera.
    skeleton.GetTransform().SetLocalEulerAngles({0, 180, 0});
    std::vector<engine::SceneObject*> objects;
    for (size_t i = 0; i < kBones.size(); ++i) {
        const BoneSpec& b = kBones[i];
        engine::Transform& parent =
            b.parent < 0 ? skeleton.GetTransform() : objects.at(b.parent)->GetTransform();
        engine::SceneObject& bone = world.CreateObject(b.name, &parent);
        bone.GetTransform().SetLocalPosition(b.joint);
        auto& body = bone.AddComponent<engine::RigidBody>(b.mass);
        body.SetKinematic(true);
        body.SetDetectCollisions(false);
        body.SetDrag(0.05f);
        body.SetAngularDrag(0.5f);
        // Knockbacks are strong: swept bones do not pass through the arena's walls.
        body.SetCollisionDetection(engine::CollisionDetection::Continuous);
        bone.AddComponent<CapsuleCollider>(b.radius, b.length, b.axis, b.centre).SetEnabled(false);
        if (b.parent >= 0) {
            auto& joint = bone.AddComponent<engine::CharacterJoint>(
                objects.at(b.parent)->GetComponent<engine::RigidBody>());
            joint.SetAxis(engine::math::Up);
            joint.SetSwingAxis(engine::math::Right);
            joint.SetLimits(b.swing1, b.swing2, b.twist);
        }
        objects.push_back(&bone);
        rig.bones.push_back(bone.GetTransform());
    }

    std::vector<glm::mat4> boneToMesh;
    for (engine::SceneObject* bone : objects) boneToMesh.push_back(bone->GetTransform().LocalToWorldMatrix());
    auto skin = [&](const char* name, std::shared_ptr<engine::Mesh> mesh, bool active,
                    engine::Renderer::MaterialList materials) {
        engine::SceneObject& o = world.CreateObject(name, &root.GetTransform());
        auto& renderer = o.AddComponent<engine::SkinnedMeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.SetMaterials(std::move(materials));
        for (const auto& bone : rig.bones) renderer.bones.push_back(bone);
        renderer.CaptureBindPoses();
        o.SetActive(active);
        return engine::Ref<engine::SkinnedMeshRenderer>(renderer);
    };
    rig.bossMesh = skin("bossMesh", BodyMesh(boneToMesh), true,
                        {RequireMaterial(catalog, "bossNormal"), RequireMaterial(catalog, "bossEyes"),
                         RequireMaterial(catalog, "bossFeatures")});
    rig.skeletonMesh =
        skin("skeletonMesh", SkeletonMesh(boneToMesh), false, {RequireMaterial(catalog, "skeleton")});
    root.GetTransform().SetPosition(feet);
    return rig;
}

}  // namespace content
