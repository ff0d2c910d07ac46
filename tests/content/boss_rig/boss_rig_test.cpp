#include "content/boss_rig.hpp"

#include <gtest/gtest.h>

#include "content/looks.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "support/engine_fixture.hpp"

namespace {

using content::BossRig;
using engine::RigidBody;
using engine::Vector3;

class BossRigTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        engine::SceneObject& floor = World().CreateObject("floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>(Vector3(30, 1, 30));
        content::AddBossMaterials(catalog);
        rig = content::BuildBossRig(World(), catalog, {1, 0, 0});
        RunFrames(1);
    }
    void Loosen() {
        for (const auto& bone : rig.bones) {
            bone->Owner().GetComponent<engine::CapsuleCollider>()->SetEnabled(true);
            auto* body = bone->Owner().GetComponent<RigidBody>();
            body->SetKinematic(false);
            body->SetDetectCollisions(true);
        }
        rig.root->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
    }
    ContentCatalog catalog;
    BossRig rig;
};

TEST_F(BossRigTest, StandsAnimatedWithEveryBoneKinematicAndSilent) {
    ASSERT_EQ(rig.bones.size(), 11u);
    EXPECT_EQ(rig.root->Name(), "Boss");
    EXPECT_EQ(rig.bones.front()->Owner().Name(), "Pelvis");
    for (const auto& bone : rig.bones) {
        SCOPED_TRACE(bone->Owner().Name());
        const auto* body = bone->Owner().GetComponent<RigidBody>();
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FALSE(body->DetectCollisions());
        EXPECT_FALSE(bone->Owner().GetComponent<engine::CapsuleCollider>()->Enabled());
        EXPECT_EQ(bone->Owner().GetComponent<engine::CharacterJoint>() != nullptr, bone != rig.bones.front());
    }
    // Feet on the floor, head at the top: the skinned body spans the boss's height.
    RunFrames(30);
    EXPECT_NEAR(rig.Bone("Pelvis").Position().y, 1.42f, 1e-4f);
    EXPECT_EQ(rig.bossMesh->Owner().Name(), "bossMesh");
    EXPECT_FALSE(rig.skeletonMesh->Owner().ActiveSelf());
    EXPECT_EQ(rig.bossMesh->GetMaterial()->name, "bossNormal");
    EXPECT_EQ(rig.bossMesh->MaterialCount(), rig.bossMesh->mesh->SubMeshCount());
    engine::Mesh posed;
    rig.bossMesh->PoseMesh(posed);
    const auto [low, high] = posed.Bounds();
    EXPECT_NEAR(low.y, 0.0f, 0.05f);
    EXPECT_NEAR(high.y, BossRig::kHeight, 0.1f);
    EXPECT_NEAR((low.x + high.x) / 2, 1.0f, 0.05f);
}

TEST_F(BossRigTest, LoosenedItFallsAsOneBodyAndTheSkinFollows) {
    Loosen();
    rig.Bone("Chest").Owner().GetComponent<RigidBody>()->AddForce({0, 0, 40}, engine::ForceMode::Impulse);
    RunFrames(240);
    EXPECT_LT(rig.Bone("Head").Position().y, 1.2f) << "knocked over";
    for (const auto& bone : rig.bones) {
        SCOPED_TRACE(bone->Owner().Name());
        EXPECT_GT(bone->Position().y, 0.0f) << "not through the floor";
        if (auto* joint = bone->Owner().GetComponent<engine::CharacterJoint>()) {
            EXPECT_TRUE(joint->IsJoined());
            // Each bone stays at its joint on the parent: the body does not come apart.
            const engine::Transform& parent = *bone->Parent();
            EXPECT_LT(glm::distance(bone->Position(), parent.Position()), 1.1f);
        }
    }
    engine::Mesh posed;
    rig.bossMesh->PoseMesh(posed);
    EXPECT_LT(posed.Bounds().second.y, 2.0f) << "the skin lies down with the bones";
}

}  // namespace
