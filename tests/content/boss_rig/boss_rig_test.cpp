/*
 * Builds the boss's skeleton, skins and materials and checks them as a standing figure, as a
 * falling body and as a painted surface. The fixture lays a floor with its top at height zero and
 * stands the rig at x 1, so mesh coordinates and world coordinates differ by that one unit. Bones
 * start kinematic, and a test that wants a ragdoll loosens them before it runs frames. The mesh
 * tests work on vertex data: weights, texture coordinates, and where the eyes lie in both the
 * geometry and the picture.
 */
#include "content/boss_rig.hpp"

#include <gtest/gtest.h>

#include <set>

#include "content/boss_skin.hpp"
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
        // Half of the floor's thickness of 1 below zero, which puts its top at exactly y 0, where
        // the feet belong.
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        floor.AddComponent<engine::BoxCollider>(Vector3(30, 1, 30));
        // The rig is built from this catalog, so the materials have to be in it first.
        content::AddBossMaterials(catalog);
        rig = content::BuildBossRig(World(), catalog, {1, 0, 0});
        RunFrames(1);
    }
    // Turns the standing figure into a ragdoll. Every bone gets its collider, gravity and contacts
    // in one go with no physics step in between, so no part falls while its neighbours are still
    // fixed.
    void Loosen() {
        for (const auto& bone : rig.bones) {
            bone->Owner().GetComponent<engine::CapsuleCollider>()->SetEnabled(true);
            auto* body = bone->Owner().GetComponent<RigidBody>();
            body->SetKinematic(false);
            body->SetDetectCollisions(true);
        }
        // The standing capsule fills the same space as the bones, which would collide with it as
        // soon as they are free.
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
        // The first bone, the pelvis, is what the others hang from and has no joint: eleven bones,
        // ten joints.
        EXPECT_EQ(bone->Owner().GetComponent<engine::CharacterJoint>() != nullptr, bone != rig.bones.front());
    }
    // Feet on the floor, head at the top: the skinned body spans the boss's height.
    RunFrames(30);
    // Thirty frames of gravity have not moved it, as a kinematic body is placed and does not fall.
    EXPECT_NEAR(rig.Bone("Pelvis").Position().y, 1.42f, 1e-4f);
    EXPECT_EQ(rig.bossMesh->Owner().Name(), "bossMesh");
    EXPECT_FALSE(rig.skeletonMesh->Owner().ActiveSelf());
    EXPECT_EQ(rig.bossMesh->GetMaterial()->name, "bossNormal");
    // One material for each submesh, so no part of the skin is left without a look.
    EXPECT_EQ(rig.bossMesh->MaterialCount(), rig.bossMesh->mesh->SubMeshCount());
    engine::Mesh posed;
    rig.bossMesh->PoseMesh(posed);
    const auto [low, high] = posed.Bounds();
    EXPECT_NEAR(low.y, 0.0f, 0.05f);
    EXPECT_NEAR(high.y, BossRig::kHeight, 0.1f);
    // The posed mesh is in world space, so its middle lies at the rig's x of 1, not at 0.
    EXPECT_NEAR((low.x + high.x) / 2, 1.0f, 0.05f);
}

TEST_F(BossRigTest, LoosenedItFallsAsOneBodyAndTheSkinFollows) {
    Loosen();
    // A shove at chest height tips the body over instead of letting it sink down where it stands.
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
            // A loose limit meant to catch a bone that has torn away, not to measure its length.
            EXPECT_LT(glm::distance(bone->Position(), parent.Position()), 1.1f);
        }
    }
    engine::Mesh posed;
    rig.bossMesh->PoseMesh(posed);
    // Only a skin that follows the bones gets this low; one left in its standing pose would still
    // reach the boss's full height.
    EXPECT_LT(posed.Bounds().second.y, 2.0f) << "the skin lies down with the bones";
}

constexpr const char* kLooks[] = {"bossNormal", "bossAngry", "boss25", "boss50",
                                  "boss75",     "bossChay",  "bossDie"};

TEST_F(BossRigTest, EveryLookPaintsASkinOfItsOwnSharedByEveryCatalog) {
    // A second catalog filled separately, to show that its materials share the textures of the
    // first.
    ContentCatalog other;
    content::AddBossMaterials(other);
    // One set compares addresses and the other the pixels themselves, as two separate textures
    // could still hold the same picture.
    std::set<const engine::Texture*> seen;
    std::set<std::vector<uint8_t>> pictures;
    for (const char* name : kLooks) {
        SCOPED_TRACE(name);
        const auto material = catalog.FindMaterial(name);
        ASSERT_NE(material, nullptr);
        ASSERT_NE(material->texture, nullptr);
        const engine::Texture& t = *material->texture;
        EXPECT_EQ(t.width, content::boss_skin::kSize);
        // Four bytes a pixel, so a 2 by 2 picture would hold 16.
        EXPECT_EQ(t.rgba.size(), static_cast<size_t>(t.width * t.height * 4));
        EXPECT_TRUE(seen.insert(&t).second) << "a texture of its own";
        EXPECT_TRUE(pictures.insert(t.rgba).second) << "painted differently from every other look";
        EXPECT_EQ(other.FindMaterial(name)->texture, material->texture) << "painted once";
    }
    EXPECT_NE(catalog.FindMaterial("skeleton")->texture, nullptr);
}

TEST_F(BossRigTest, EveryVertexIsMovedByValidBonesWhoseWeightsAddUpToOne) {
    // The skeleton is inactive in the scene, but its mesh has to meet the same rules as the
    // body's.
    for (const auto* renderer : {&*rig.bossMesh, &*rig.skeletonMesh}) {
        SCOPED_TRACE(renderer->Owner().Name());
        const engine::Mesh& mesh = *renderer->mesh;
        EXPECT_EQ(mesh.Validate(), "");
        ASSERT_EQ(mesh.boneWeights.size(), mesh.vertices.size());
        EXPECT_EQ(renderer->MaterialCount(), mesh.SubMeshCount());
        for (size_t v = 0; v < mesh.vertices.size(); ++v) {
            const engine::BoneWeight& w = mesh.boneWeights[v];
            float sum = 0;
            for (int k = 0; k < 4; ++k) {
                ASSERT_GE(w.weight[k], 0.0f) << "vertex " << v;
                ASSERT_GE(w.boneIndex[k], 0) << "vertex " << v;
                // Indices point into this renderer's own bone list, and one past its end would
                // read a bone that is not there.
                ASSERT_LT(w.boneIndex[k], static_cast<int>(renderer->bones.size())) << "vertex " << v;
                sum += w.weight[k];
            }
            // Posing blends the bones by weight, so a sum under 1 would draw the vertex towards
            // the origin and a larger one would push it away.
            ASSERT_NEAR(sum, 1.0f, 1e-5f) << "vertex " << v;
            ASSERT_GE(mesh.uv[v].x, 0.0f);
            ASSERT_LE(mesh.uv[v].x, 1.0f);
            ASSERT_GE(mesh.uv[v].y, 0.0f);
            ASSERT_LE(mesh.uv[v].y, 1.0f);
        }
    }
}

// The weight a vertex gives to `bone`.
float WeightOn(const engine::BoneWeight& w, int bone) {
    // Adds up all four slots, since a bone may fill more than one: 0.75 and 0.25 on the same bone
    // count as 1.
    float sum = 0;
    for (int k = 0; k < 4; ++k)
        if (w.boneIndex[k] == bone) sum += w.weight[k];
    return sum;
}

TEST_F(BossRigTest, TheFaceTurnsWithTheHeadAlone) {
    const engine::Mesh& mesh = *rig.bossMesh->mesh;
    // Weights name bones by their place in the renderer's list, so the head's index is looked up
    // there. It stays at -1 if no bone has the name, and the ASSERT below then ends the test.
    int head = -1;
    for (size_t b = 0; b < rig.bossMesh->bones.size(); ++b)
        if (rig.bossMesh->bones[b]->Owner().Name() == "Head") head = static_cast<int>(b);
    ASSERT_GE(head, 0);
    // Built with the root at the origin: above the chin everything (eyes, nose, ears, tusks) is
    // the head's, and a turned head takes all of it along.
    int face = 0;
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
        if (mesh.vertices[v].y > 2.75f) {
            ++face;
            ASSERT_NEAR(WeightOn(mesh.boneWeights[v], head), 1.0f, 1e-5f) << "vertex " << v;
        }
    // Makes sure the height limit really picked out a face; with no vertices above it the loop
    // would pass without checking anything.
    EXPECT_GT(face, 500);
    // A quarter turn about the vertical keeps each point's height and its distance from the pivot,
    // which is what the loop below compares.
    rig.Bone("Head").SetLocalEulerAngles({0, 90, 0});
    engine::Mesh posed;
    rig.bossMesh->PoseMesh(posed);
    // Turning a bone does not move its own origin, so this pivot serves for the positions before
    // and after.
    const Vector3 pivot = rig.Bone("Head").Position();
    for (size_t v = 0; v < mesh.vertices.size(); ++v)
        if (mesh.vertices[v].y > 2.75f) {
            // The unposed mesh has its root at the origin, so x 1 is added to match the posed one:
            // a vertex at x 0.2 is compared from 1.2.
            const Vector3 before = mesh.vertices[v] + Vector3(1, 0, 0) - pivot,
                          after = posed.vertices[v] - pivot;
            ASSERT_NEAR(glm::length(after), glm::length(before), 1e-3f) << "vertex " << v;
            ASSERT_NEAR(after.y, before.y, 1e-3f) << "vertex " << v;
        }
}

// The share of the eyeballs' fronts that `look`'s skin paints white.
float WhiteOfTheEyes(const BossRig& rig, const ContentCatalog& catalog, const char* look) {
    const engine::Mesh& mesh = *rig.bossMesh->mesh;
    const engine::Texture& t = *catalog.FindMaterial(look)->texture;
    const engine::SubMesh skin = mesh.GetSubMesh(0);
    // Triangles share their corners, so a set is used to count each vertex of the skin once.
    std::set<uint32_t> used(mesh.triangles.begin() + skin.firstIndex,
                            mesh.triangles.begin() + skin.firstIndex + skin.indexCount);
    float sum = 0;
    int count = 0;
    for (float side : {-1.0f, 1.0f}) {
        // The rig stands turned to face -z of the root: the eye's middle in mesh space.
        const Vector3 eye = content::boss_skin::kEye;
        // Half a turn about the vertical flips the signs of x and z and keeps y, and the side then
        // picks the left or right eye.
        const Vector3 middle = rig.Bone("Head").Position() + Vector3(-side * eye.x, eye.y, -eye.z);
        for (uint32_t v : used) {
            const Vector3 d = mesh.vertices[v] + Vector3(1, 0, 0) - middle;
            // Eyeball vertices are recognised by lying on the sphere, within a thousandth of its
            // radius. Those less than 0.05 along z from its middle are left out.
            if (std::abs(glm::length(d) - content::boss_skin::kEyeRadius) > 1e-3f || d.z < 0.05f) continue;
            // A coordinate of exactly 1 would land one pixel past the edge: in a picture 256 wide
            // it gives 256, which the clamp brings back to 255.
            const int x = std::clamp(static_cast<int>(mesh.uv[v].x * t.width), 0, t.width - 1);
            const int y = std::clamp(static_cast<int>(mesh.uv[v].y * t.height), 0, t.height - 1);
            // Rows lie one after another with four bytes a pixel: in a picture 256 wide, x 2 and y
            // 1 start at byte 1032.
            const uint8_t* p = &t.rgba[(y * t.width + x) * 4];
            // The darkest of the three channels has to be bright, so a strong tint does not pass:
            // 255, 255, 120 counts as 120 and is not white.
            sum += std::min({p[0], p[1], p[2]}) > 210 ? 1 : 0;
            ++count;
        }
    }
    EXPECT_GT(count, 20) << "the eyeballs are where the face puts them";
    // The check above does not stop the function, so an empty count is caught here before the
    // division.
    return count ? sum / count : 0;
}

TEST_F(BossRigTest, TheEyeballsWearTheEyesPaintedOnTheSkin) {
    // Mesh and painter agree on where the eyes are: white eyeballs in the healthy look and in the
    // charred one's stare, none left in a knocked-out boss's shut, crossed eyes.
    EXPECT_GT(WhiteOfTheEyes(rig, catalog, "bossNormal"), 0.3f);
    EXPECT_GT(WhiteOfTheEyes(rig, catalog, "bossChay"), 0.3f);
    // Nearly zero and not exactly zero, which leaves room for a stray light pixel at the edge of a
    // lid.
    EXPECT_LT(WhiteOfTheEyes(rig, catalog, "bossDie"), 0.05f);
}

}  // namespace
