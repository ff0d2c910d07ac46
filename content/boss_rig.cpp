#include "content/boss_rig.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <stdexcept>
#include <string>

#include "content/boss_skin.hpp"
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
using engine::Vector2;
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
constexpr float kPi = 3.14159265f;

std::shared_ptr<engine::Material> RequireMaterial(const ContentCatalog& catalog, const char* name) {
    auto material = catalog.FindMaterial(name);
    if (!material) throw std::out_of_range(std::string("the boss needs the material '") + name + "'");
    return material;
}

// Where each bone's origin stands in the rig's upright space (the feet at y = 0, the face toward -z):
// the bones start unturned, so their joints just add up.
std::array<Vector3, kBones.size()> BoneOrigins() {
    std::array<Vector3, kBones.size()> origins{};
    for (size_t i = 0; i < kBones.size(); ++i)
        origins[i] = kBones[i].joint + (kBones[i].parent < 0 ? Vector3(0) : origins[kBones[i].parent]);
    return origins;
}

engine::BoneWeight Only(int bone) {
    engine::BoneWeight w;
    w.boneIndex[0] = bone;
    w.weight[0] = 1;
    return w;
}

// `lower` below `from`, `upper` above `to`, blended smoothly between: the skin bends at the joint.
engine::BoneWeight Blend(int lower, int upper, float y, float from, float to) {
    engine::BoneWeight w;
    const float t = glm::smoothstep(from, to, y);
    w.boneIndex = {lower, upper, 0, 0};
    w.weight = {1 - t, t, 0, 0};
    return w;
}

// Builds a skinned mesh from parts placed in the rig's upright space (`rigToMesh` places that space
// in the mesh's), each part's triangles drawn with one material slot. Vertices go straight into the
// mesh and only the triangles wait to be sorted by slot: the body is built at every start-up.
class SkinBuilder {
  public:
    SkinBuilder(const char* name, const glm::mat4& rigToMesh, size_t slotCount)
        : rigToMesh(rigToMesh), slots(slotCount) {
        mesh->name = name;
        constexpr size_t kExpected = 12000;
        mesh->vertices.reserve(kExpected);
        mesh->normals.reserve(kExpected);
        mesh->uv.reserve(kExpected);
        mesh->boneWeights.reserve(kExpected);
    }

    uint32_t Next() const { return static_cast<uint32_t>(mesh->vertices.size()); }
    void Vertex(Vector3 rigPosition, Vector3 rigNormal, Vector2 uv, engine::BoneWeight weight) {
        mesh->vertices.push_back(Vector3(rigToMesh * glm::vec4(rigPosition, 1)));
        mesh->normals.push_back(glm::normalize(glm::mat3(rigToMesh) * rigNormal));
        mesh->uv.push_back(uv);
        mesh->boneWeights.push_back(weight);
    }
    // Adds the triangle wound to face the way its vertices' normals point.
    void Triangle(size_t slot, uint32_t a, uint32_t b, uint32_t c) {
        const auto& v = mesh->vertices;
        const auto& n = mesh->normals;
        const Vector3 face = glm::cross(v[b] - v[a], v[c] - v[a]);
        if (glm::dot(face, face) < 1e-14f) return;
        if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(b, c);
        slots.at(slot).insert(slots.at(slot).end(), {a, b, c});
    }
    // The mesh with one sub-mesh per slot.
    std::shared_ptr<engine::Mesh> Finish() {
        for (const auto& triangles : slots) {
            mesh->subMeshes.push_back(
                {static_cast<uint32_t>(mesh->triangles.size()), static_cast<uint32_t>(triangles.size())});
            mesh->triangles.insert(mesh->triangles.end(), triangles.begin(), triangles.end());
        }
        return std::move(mesh);
    }
    // A ready-made shape placed by `place` (into the rig's space), moved by `weight`, its texture
    // coordinates from `uv` (given the placed point and normal) or its own.
    template <typename UvOf>
    void Add(size_t slot, const engine::Mesh& shape, const glm::mat4& place, engine::BoneWeight weight,
             UvOf uv) {
        const uint32_t base = Next();
        const glm::mat3 normalTurn = glm::transpose(glm::inverse(glm::mat3(place)));
        for (size_t i = 0; i < shape.vertices.size(); ++i) {
            const Vector3 p(place * glm::vec4(shape.vertices[i], 1));
            const Vector3 n = glm::normalize(normalTurn * shape.normals[i]);
            Vertex(p, n, uv(p, n, shape.uv[i]), weight);
        }
        for (size_t t = 0; t < shape.triangles.size(); t += 3)
            Triangle(slot, base + shape.triangles[t], base + shape.triangles[t + 1],
                     base + shape.triangles[t + 2]);
    }
    void Add(size_t slot, const engine::Mesh& shape, const glm::mat4& place, engine::BoneWeight weight) {
        Add(slot, shape, place, weight, [](Vector3, Vector3, Vector2 own) { return own; });
    }

    // A round tube `radius` thick along `path`, its ends rounded off, every vertex at `uv`.
    void Tube(size_t slot, const std::vector<Vector3>& path, float radius, engine::BoneWeight weight,
              Vector2 uv) {
        constexpr int kSides = 7;
        const size_t n = path.size();
        auto tangent = [&](size_t i) {
            return glm::normalize(path[std::min(i + 1, n - 1)] - path[i ? i - 1 : 0]);
        };
        struct Ring {
            Vector3 centre, along;
            float radius;
        };
        std::vector<Ring> rings;
        rings.push_back({path[0] - tangent(0) * radius, tangent(0), 0});
        rings.push_back({path[0] - tangent(0) * (radius * 0.6f), tangent(0), radius * 0.8f});
        for (size_t i = 0; i < n; ++i) rings.push_back({path[i], tangent(i), radius});
        rings.push_back({path[n - 1] + tangent(n - 1) * (radius * 0.6f), tangent(n - 1), radius * 0.8f});
        rings.push_back({path[n - 1] + tangent(n - 1) * radius, tangent(n - 1), 0});
        const uint32_t base = Next();
        for (size_t r = 0; r < rings.size(); ++r) {
            const Ring& ring = rings[r];
            const Vector3 reference = std::abs(ring.along.y) > 0.9f ? engine::math::Right : engine::math::Up;
            const Vector3 side = glm::normalize(glm::cross(ring.along, reference));
            const Vector3 up = glm::cross(side, ring.along);
            for (int j = 0; j <= kSides; ++j) {
                const float a = 2 * kPi * j / kSides;
                const Vector3 out = side * std::cos(a) + up * std::sin(a);
                const Vector3 normal = ring.radius > 0 ? out : ring.along * (r == 0 ? -1.0f : 1.0f);
                Vertex(ring.centre + out * ring.radius, normal, uv, weight);
            }
        }
        for (uint32_t r = 0; r + 1 < rings.size(); ++r)
            for (uint32_t j = 0; j < kSides; ++j) {
                const uint32_t a = base + r * (kSides + 1) + j, b = a + 1, c = a + kSides + 2,
                               d = a + kSides + 1;
                Triangle(slot, a, b, c);
                Triangle(slot, a, c, d);
            }
    }

    // One cross-section of a lathed part: an ellipse at height `y` with half-axes `rx` and `rz`, its
    // middle moved `dz` forward or back. The first and last keys have zero radius: the closed ends.
    struct Key {
        float y, rx, rz, dz;
    };
    // A smooth closed body of revolution round the upright axis through `axis` (x, z), through the
    // keys by Catmull-Rom; `uv` and `weight` are asked by angle (0 ahead) and height.
    template <typename UvOf, typename WeightOf>
    void Lathe(size_t slot, Vector2 axis, const std::vector<Key>& keys, int rings, int segments, UvOf uv,
               WeightOf weight) {
        const int last = static_cast<int>(keys.size()) - 1;
        auto key = [&](int i) { return keys[std::clamp(i, 0, last)]; };
        auto section = [&](float u) {
            const int k = std::min(static_cast<int>(u), last - 1);
            const float t = u - k;
            const Key a = key(k - 1), b = key(k), c = key(k + 1), d = key(k + 2);
            auto spline = [t](float p0, float p1, float p2, float p3) {
                return 0.5f * (2 * p1 + (p2 - p0) * t + (2 * p0 - 5 * p1 + 4 * p2 - p3) * t * t +
                               (3 * p1 - p0 + p3 - 3 * p2) * t * t * t);
            };
            return Key{spline(a.y, b.y, c.y, d.y), std::max(0.0f, spline(a.rx, b.rx, c.rx, d.rx)),
                       std::max(0.0f, spline(a.rz, b.rz, c.rz, d.rz)), spline(a.dz, b.dz, c.dz, d.dz)};
        };
        const int columns = segments + 1;
        std::vector<Vector3> grid;
        std::vector<float> angles, sines, cosines;
        for (int j = 0; j <= segments; ++j) {
            angles.push_back(-kPi + 2 * kPi * j / segments);
            sines.push_back(std::sin(angles.back()));
            cosines.push_back(std::cos(angles.back()));
        }
        grid.reserve(static_cast<size_t>((rings + 1) * columns));
        for (int i = 0; i <= rings; ++i) {
            const Key s = section(static_cast<float>(i) * last / rings);
            for (int j = 0; j <= segments; ++j)
                grid.emplace_back(axis.x + s.rx * sines[j], s.y, axis.y + s.dz - s.rz * cosines[j]);
        }
        const uint32_t base = Next();
        for (int i = 0; i <= rings; ++i) {
            for (int j = 0; j <= segments; ++j) {
                const Vector3& p = grid[i * columns + j];
                // Smooth normals straight from the surface's slopes; the seam column wraps round.
                const Vector3 along =
                    grid[std::min(i + 1, rings) * columns + j] - grid[std::max(i - 1, 0) * columns + j];
                const int left = j == 0 ? segments - 1 : j - 1, right = j == segments ? 1 : j + 1;
                const Vector3 round = grid[i * columns + right] - grid[i * columns + left];
                Vector3 n = glm::cross(along, round);
                const Vector3 outward(sines[j], 0, -cosines[j]);
                if (i == 0 || i == rings || glm::dot(n, n) < 1e-12f)
                    n = Vector3(0, i == 0 ? -1.0f : 1.0f, 0);
                else if (glm::dot(n, outward) < 0)
                    n = -n;
                Vertex(p, glm::normalize(n), uv(angles[j], p.y), weight(p.y));
            }
        }
        for (int i = 0; i < rings; ++i)
            for (int j = 0; j < segments; ++j) {
                const uint32_t a = base + i * columns + j, b = a + 1, c = a + columns + 1, d = a + columns;
                Triangle(slot, a, b, c);
                Triangle(slot, a, c, d);
            }
    }

  private:
    glm::mat4 rigToMesh;
    std::shared_ptr<engine::Mesh> mesh = std::make_shared<engine::Mesh>();
    std::vector<std::vector<uint32_t>> slots;
};

glm::mat4 Place(Vector3 position, Vector3 euler = Vector3(0), Vector3 scale = Vector3(1)) {
    return glm::translate(glm::mat4(1), position) * glm::mat4_cast(engine::math::Euler(euler)) *
           glm::scale(glm::mat4(1), scale);
}

using Key = SkinBuilder::Key;

// The head's outline in the head bone's space: a bald dome over a heavy, jutting jaw.
const std::vector<Key> kHeadKeys{{boss_skin::kHeadBottom, 0, 0, 0}, {0.02f, 0.18f, 0.18f, -0.02f},
                                 {0.08f, 0.29f, 0.3f, -0.05f},      {0.18f, 0.355f, 0.35f, -0.06f},
                                 {0.32f, 0.36f, 0.36f, -0.04f},     {0.46f, 0.345f, 0.37f, -0.02f},
                                 {0.58f, 0.335f, 0.36f, 0.0f},      {0.68f, 0.29f, 0.31f, 0.01f},
                                 {0.74f, 0.19f, 0.21f, 0.01f},      {boss_skin::kHeadTop, 0, 0, 0.01f}};

constexpr int kPelvis = 0, kUpperArmL = 3, kLowerArmL = 4, kUpperLegL = 7, kLowerLegL = 8;

// The skin over the whole body in sub-mesh `slot`: trunk, head, arms with fists, legs; `detail`
// scales how finely it is cut.
void Flesh(SkinBuilder& skin, size_t slot, float detail) {
    auto cuts = [detail](int n) { return std::max(8, static_cast<int>(n * detail)); };
    using boss_skin::Part;
    const auto origin = BoneOrigins();
    // A barrel of a body: pot belly, deep chest, a shoulder yoke running into the arms and a thick
    // neck sunk between them.
    skin.Lathe(
        slot, {0, 0},
        {{boss_skin::kTorsoBottom, 0, 0, 0},
         {1.1f, 0.3f, 0.24f, 0},
         {1.25f, 0.42f, 0.32f, -0.02f},
         {1.45f, 0.44f, 0.38f, -0.06f},
         {1.65f, 0.45f, 0.42f, -0.08f},
         {1.9f, 0.43f, 0.4f, -0.05f},
         {2.15f, 0.43f, 0.38f, -0.02f},
         {2.32f, 0.5f, 0.33f, 0.01f},
         {2.44f, 0.5f, 0.28f, 0.02f},
         {2.54f, 0.32f, 0.24f, 0.03f},
         {2.62f, 0.2f, 0.19f, 0},
         {2.78f, 0.14f, 0.14f, 0},
         {boss_skin::kTorsoTop, 0, 0, 0}},
        cuts(40), cuts(40), [](float a, float y) { return boss_skin::Uv(Part::Torso, a, y); },
        [&](float y) {
            return y < 2.2f ? Blend(kPelvis, kChest, y, 1.5f, 1.8f) : Blend(kChest, kHead, y, 2.5f, 2.7f);
        });
    std::vector<Key> headKeys = kHeadKeys;
    for (Key& k : headKeys) k.y += origin[kHead].y;
    skin.Lathe(
        slot, {0, 0}, headKeys, cuts(30), cuts(44),
        [&](float a, float y) { return boss_skin::Uv(Part::Head, a, y - origin[kHead].y); },
        [](float) { return Only(kHead); });
    for (int side = 0; side < 2; ++side) {
        const int upperArm = kUpperArmL + 2 * side, lowerArm = upperArm + 1;
        const int upperLeg = kUpperLegL + 2 * side, lowerLeg = upperLeg + 1;
        const Part arm = side ? Part::ArmR : Part::ArmL, leg = side ? Part::LegR : Part::LegL;
        const Vector3 shoulder = origin[upperArm], hip = origin[upperLeg];
        // Arms: round shoulders, a bulging biceps and a forearm like a ham, bending at the elbow.
        skin.Lathe(
            slot, {shoulder.x, shoulder.z},
            {{boss_skin::kArmTop, 0, 0, 0},
             {2.5f, 0.13f, 0.14f, 0},
             {2.4f, 0.17f, 0.18f, 0},
             {2.2f, 0.16f, 0.18f, -0.01f},
             {2.0f, 0.155f, 0.17f, -0.02f},
             {1.8f, 0.12f, 0.125f, 0},
             {1.6f, 0.145f, 0.15f, 0},
             {1.35f, 0.115f, 0.115f, 0},
             {1.22f, 0.09f, 0.09f, 0},
             {boss_skin::kArmBottom, 0, 0, 0}},
            cuts(30), cuts(18), [arm](float a, float y) { return boss_skin::Uv(arm, a, y); },
            [&](float y) {
                return Blend(lowerArm, upperArm, y, origin[lowerArm].y - 0.1f, origin[lowerArm].y + 0.1f);
            });
        skin.Add(slot, *engine::PrimitiveMesh::Sphere(0.17f, cuts(16), cuts(12)),
                 Place(origin[lowerArm] + Vector3(0, -0.62f, -0.01f), {}, {1, 0.95f, 1.05f}), Only(lowerArm),
                 [](Vector3, Vector3 n, Vector2) { return boss_skin::Uv(Part::Hand, n.x, n.y); });
        // Legs in trousers, the knees bending between thigh and shin.
        skin.Lathe(
            slot, {hip.x, hip.z},
            {{boss_skin::kLegTop, 0, 0, 0},
             {1.34f, 0.16f, 0.17f, 0},
             {1.2f, 0.19f, 0.2f, 0},
             {0.95f, 0.17f, 0.18f, 0},
             {0.72f, 0.135f, 0.145f, 0},
             {0.5f, 0.145f, 0.16f, 0.02f},
             {0.3f, 0.12f, 0.12f, 0},
             {0.22f, 0.11f, 0.11f, 0},
             {boss_skin::kLegBottom, 0, 0, 0}},
            cuts(30), cuts(18), [leg](float a, float y) { return boss_skin::Uv(leg, a, y); },
            [&](float y) {
                return Blend(lowerLeg, upperLeg, y, origin[lowerLeg].y - 0.08f, origin[lowerLeg].y + 0.08f);
            });
    }
}

// Sub-meshes: 0 the skin (the slot the boss's looks swap; face and all, painted per look),
// 1 ivory (the tusks), 2 dark leather (boots and belt).
std::shared_ptr<engine::Mesh> BodyMesh(const glm::mat4& rigToMesh) {
    using boss_skin::Part;
    const auto origin = BoneOrigins();
    SkinBuilder skin("bossMesh", rigToMesh, 3);
    Flesh(skin, 0, 1);
    // Boots: a shaft, a round toe and a sole flat on the floor.
    for (int side = 0; side < 2; ++side) {
        const int lowerLeg = kLowerLegL + 2 * side;
        const Vector3 ankle{origin[lowerLeg].x, 0, origin[lowerLeg].z};
        skin.Add(2, *engine::PrimitiveMesh::Cylinder(0.14f, 0.3f, 18), Place(ankle + Vector3(0, 0.22f, 0)),
                 Only(lowerLeg));
        skin.Add(2, *engine::PrimitiveMesh::Sphere(1, 16, 10),
                 Place(ankle + Vector3(0, 0.1f, -0.07f), {}, {0.16f, 0.1f, 0.25f}), Only(lowerLeg));
        skin.Add(2, *engine::PrimitiveMesh::Box({0.33f, 0.05f, 0.5f}),
                 Place(ankle + Vector3(0, 0.025f, -0.07f)), Only(lowerLeg));
    }
    // A wide belt.
    skin.Add(2, *engine::PrimitiveMesh::Cylinder(1, 0.11f, 36),
             Place({0, boss_skin::kBeltHeight, -0.035f}, {}, {0.455f, 1, 0.375f}), Only(kPelvis));

    // The face: bulging eyes under a heavy brow, a boxer's nose, cauliflower ears, and tusks
    // jutting up from the underbite. Its skin takes the head's paint, so every look can redo it.
    const Vector3 head = origin[kHead];
    auto onHead = [&](Vector3 p, Vector3, Vector2) {
        const Vector3 local = p - head;
        return boss_skin::Uv(Part::Head, boss_skin::AngleOf(local.x, local.z), local.y);
    };
    for (float side : {-1.0f, 1.0f}) {
        const Vector3 eye = boss_skin::kEye * Vector3(side, 1, 1);
        skin.Add(0, *engine::PrimitiveMesh::Sphere(boss_skin::kEyeRadius, 16, 12), Place(head + eye),
                 Only(kHead), onHead);
        skin.Add(0, *engine::PrimitiveMesh::Capsule(0.05f, 0.24f, 14, 4),
                 Place(head + Vector3(0.13f * side, 0.56f, -0.345f), {0, 0, 90 + 12 * side}, {1, 1, 0.8f}),
                 Only(kHead), onHead);
        skin.Add(0, *engine::PrimitiveMesh::Sphere(0.08f, 12, 10),
                 Place(head + Vector3(0.35f * side, 0.42f, 0.02f), {0, 0, 0}, {0.5f, 1.1f, 0.85f}),
                 Only(kHead), onHead);
        skin.Add(1, *engine::PrimitiveMesh::Cone(0.035f, 0.12f, 10),
                 Place(head + Vector3(0.125f * side, 0.215f, -0.385f), {-10, 0, -12 * side}), Only(kHead));
    }
    skin.Add(0, *engine::PrimitiveMesh::Sphere(0.075f, 16, 12),
             Place(head + Vector3(0, 0.33f, -0.43f), {}, {1.1f, 0.85f, 1}), Only(kHead), onHead);
    skin.Add(0, *engine::PrimitiveMesh::Capsule(0.042f, 0.2f, 12, 4),
             Place(head + Vector3(0, 0.41f, -0.385f), {-15, 0, 0}), Only(kHead), onHead);
    return skin.Finish();
}

// The x-ray look: skull, spine, ribs, pelvis and the long bones of the limbs, every piece moved by
// the bone it belongs to (sub-mesh 0), inside a faint glow of the body's outline (sub-mesh 1). The
// skull's face is painted on (dark sockets) through the head's layout.
std::shared_ptr<engine::Mesh> SkeletonMesh(const glm::mat4& rigToMesh) {
    const auto origin = BoneOrigins();
    SkinBuilder bones("skeletonMesh", rigToMesh, 2);
    Flesh(bones, 1, 0.5f);
    // Bones take the texture's plain white, away from the skull's face.
    const Vector2 white = boss_skin::Uv(boss_skin::Part::Torso, 0, 2);
    auto rod = [&](Vector3 a, Vector3 b, float radius, int bone) {
        bones.Tube(0, {a, b}, radius, Only(bone), white);
    };
    const auto ball = engine::PrimitiveMesh::Sphere(1, 10, 8);
    auto knob = [&](Vector3 at, float radius, int bone, Vector3 scale = Vector3(1)) {
        bones.Add(0, *ball, Place(at, {}, scale * radius), Only(bone),
                  [&](Vector3, Vector3, Vector2) { return white; });
    };
    // The skull: the head's outline shrunk round its middle, so its sockets sit where the eyes were.
    constexpr float kShrink = 0.8f, kMiddle = 0.38f;
    std::vector<Key> skull = kHeadKeys;
    for (Key& k : skull)
        k = {origin[kHead].y + kMiddle + (k.y - kMiddle) * kShrink, k.rx * kShrink, k.rz * kShrink, k.dz};
    bones.Lathe(
        0, {0, 0}, skull, 20, 28,
        [&](float a, float y) {
            return boss_skin::Uv(boss_skin::Part::Head, a,
                                 kMiddle + (y - origin[kHead].y - kMiddle) / kShrink);
        },
        [](float) { return Only(kHead); });
    // The spine up the back, the neck's part of it with the head.
    for (float y = 1.3f; y < 2.72f; y += 0.1f)
        knob({0, y, 0.16f - 0.1f * glm::smoothstep(2.3f, 2.7f, y)}, 0.045f,
             y < 1.65f   ? kPelvis
             : y < 2.55f ? kChest
                         : kHead,
             {1.3f, 0.8f, 1});
    // Six pairs of ribs curving from the spine to the breastbone.
    for (int r = 0; r < 6; ++r) {
        const float y = 2.32f - 0.085f * r, rx = 0.34f + 0.012f * r, rz = 0.3f;
        for (float side : {-1.0f, 1.0f}) {
            std::vector<Vector3> rib{{0.05f * side, y, 0.14f}};
            for (int k = 1; k <= 7; ++k) {
                const float a = kPi * (1 - k / 8.0f);
                rib.emplace_back(side * rx * std::sin(a), y - 0.1f * k / 7, -0.02f - rz * std::cos(a));
            }
            bones.Tube(0, rib, 0.022f, Only(kChest), white);
        }
    }
    rod({0, 2.33f, -0.33f}, {0, 1.88f, -0.31f}, 0.03f, kChest);
    for (float side : {-1.0f, 1.0f})
        rod({0.05f * side, 2.42f, -0.22f}, {0.5f * side, 2.46f, -0.02f}, 0.028f, kChest);
    // The pelvis: two hip blades and the ring between them.
    for (float side : {-1.0f, 1.0f}) {
        knob({0.19f * side, 1.4f, 0.02f}, 1, kPelvis, {0.15f, 0.13f, 0.06f});
        rod({0.25f * side, 1.3f, 0.0f}, {0.06f * side, 1.2f, -0.12f}, 0.03f, kPelvis);
    }
    rod({-0.06f, 1.2f, -0.12f}, {0.06f, 1.2f, -0.12f}, 0.03f, kPelvis);
    for (int side = 0; side < 2; ++side) {
        const int upperArm = kUpperArmL + 2 * side, lowerArm = upperArm + 1;
        const int upperLeg = kUpperLegL + 2 * side, lowerLeg = upperLeg + 1;
        const Vector3 s = origin[upperArm], e = origin[lowerArm], h = origin[upperLeg], k = origin[lowerLeg];
        rod(s + Vector3(0, -0.05f, 0), e + Vector3(0, 0.04f, 0), 0.035f, upperArm);
        knob(s + Vector3(0, -0.04f, 0), 0.065f, upperArm);
        knob(e + Vector3(0, 0.03f, 0), 0.05f, upperArm, {1.2f, 1, 1});
        for (float dz : {-0.03f, 0.03f})
            rod(e + Vector3(0, -0.06f, dz), e + Vector3(0, -0.52f, dz), 0.022f, lowerArm);
        for (int f = 0; f < 4; ++f) {
            const Vector3 knuckle = e + Vector3(0, -0.6f, -0.06f + 0.04f * f);
            knob(knuckle, 0.025f, lowerArm);
            rod(knuckle, knuckle + Vector3(0.02f * (side ? -1 : 1), -0.1f, 0), 0.014f, lowerArm);
        }
        rod(h + Vector3(0, -0.05f, 0), k + Vector3(0, 0.05f, 0), 0.045f, upperLeg);
        knob(h + Vector3(0, -0.02f, 0), 0.07f, upperLeg);
        knob(k + Vector3(0, 0.04f, 0), 0.06f, upperLeg, {1.3f, 1, 1});
        knob(k + Vector3(0, 0.02f, -0.08f), 0.045f, lowerLeg);
        rod(k + Vector3(0, -0.05f, 0), Vector3(k.x, 0.14f, k.z), 0.035f, lowerLeg);
        rod(k + Vector3(0.05f, -0.08f, 0.02f), Vector3(k.x + 0.05f, 0.16f, k.z + 0.02f), 0.018f, lowerLeg);
        for (int toe = 0; toe < 4; ++toe) {
            const float x = k.x - 0.06f + 0.04f * toe;
            rod({k.x, 0.1f, k.z + 0.04f}, {x, 0.04f, k.z - 0.28f}, 0.016f, lowerLeg);
        }
    }
    return bones.Finish();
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

    const glm::mat4 rigToMesh = skeleton.GetTransform().LocalToWorldMatrix();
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
    rig.bossMesh = skin("bossMesh", BodyMesh(rigToMesh), true,
                        {RequireMaterial(catalog, "bossNormal"), RequireMaterial(catalog, "bossEyes"),
                         RequireMaterial(catalog, "bossFeatures")});
    rig.skeletonMesh =
        skin("skeletonMesh", SkeletonMesh(rigToMesh), false,
             {RequireMaterial(catalog, "skeleton"), RequireMaterial(catalog, "skeletonFlesh")});
    root.GetTransform().SetPosition(feet);
    return rig;
}

}  // namespace content
