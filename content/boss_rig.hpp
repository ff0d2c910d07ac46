#pragma once

#include <string_view>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/scene/ref.hpp"

namespace engine {
class SceneObject;
class SkinnedMeshRenderer;
class Transform;
class World;
}  // namespace engine

class ContentCatalog;

namespace content {

// The boss as a scene-object tree: a root named "Boss" with the main capsule collider and a
// kinematic body, a skeleton of eleven bones (pelvis, chest, head, two bones per limb; each a rigid body, a
// capsule collider and, below the pelvis, a character joint to its parent bone), the skinned body
// (`bossMesh`) and the x-ray skeleton look (`skeletonMesh`, inactive). The bones start kinematic with
// collisions off: the animated pose.
struct BossRig {
    static constexpr std::string_view kRootName = "Boss";
    static constexpr std::string_view kSkeletonName = "Skeleton";
    static constexpr float kHeight = 3.3f;  // feet to the top of the head, standing

    engine::Ref<engine::SceneObject> root;
    engine::Ref<engine::SceneObject> skeleton;
    std::vector<engine::Ref<engine::Transform>> bones;  // pelvis first, then in hierarchy order
    engine::Ref<engine::SkinnedMeshRenderer> bossMesh;
    engine::Ref<engine::SkinnedMeshRenderer> skeletonMesh;

    engine::Transform& Bone(std::string_view name) const;
};

// Builds the boss in its normal look (materials from `catalog`) standing with its feet at `feet`. With
// the root unturned it faces along +z, away from the camera; the level's start rotation (10, 180, 0)
// faces it to the camera.
BossRig BuildBossRig(engine::World& world, const ContentCatalog& catalog, engine::Vector3 feet);

}  // namespace content
