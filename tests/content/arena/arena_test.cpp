/*
 * Builds the complete arena with the game's own content code and checks it from the outside: the
 * names, tags and layers of its objects, the lighting and contact shadows round the standing boss,
 * and the walls' hold on a thrown one. SetUp fills the catalog with materials and backdrops before
 * BuildArena is given it, then runs one frame, so the tests look at an arena that has already been
 * updated once. Each test gets a fresh arena and may change it freely.
 */
#include "content/arena.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "content/looks.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/contact_shadow.hpp"
#include "engine/render/light.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/world.hpp"
#include "game/content_catalog.hpp"
#include "support/engine_fixture.hpp"
#include "vocab/game_constants.hpp"

namespace {

using content::Arena;
using engine::Vector3;

class ArenaTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        content::AddBossMaterials(catalog);
        content::AddBackdrops(catalog);
        arena = content::BuildArena(World(), catalog);
        RunFrames(1);
    }
    // Declared before the arena, so it is constructed first and destroyed last.
    ContentCatalog catalog;
    Arena arena;
};

TEST_F(ArenaTest, NamesWhatTheGameRefersTo) {
    // Compares addresses: the camera found by searching the world must be the very component the
    // arena hands out, not merely a similar one.
    EXPECT_EQ(engine::Camera::Main(World()), arena.camera->GetComponent<engine::Camera>());
    EXPECT_EQ(World().FindWithTag("Ground"), &*arena.floor);
    EXPECT_EQ(arena.floor->Layer(), Layers::Ground) << "the projectiles meet the floor by its layer";
    // Stops the test on a wrong count, because the next lines index entries up to 3.
    ASSERT_EQ(arena.grounds.size(), 4u);
    EXPECT_GT(arena.grounds[0]->GetTransform().Position().y, 3.0f) << "the ceiling is list entry 0";
    EXPECT_LT(arena.grounds[2]->GetTransform().Position().x, 0.0f) << "the left wall is entry 2";
    EXPECT_GT(arena.grounds[3]->GetTransform().Position().x, 0.0f) << "the right wall is entry 3";
    // Pairs each object with its expected name. Where the arena holds a component the pair goes
    // through its owner; where it holds the object itself the handle is dereferenced.
    const std::pair<const engine::SceneObject*, const char*> named[] = {
        {&*arena.textBoss, "textBoss"},
        {&arena.txtDialog->Owner(), "txtDialog"},
        {&*arena.bossSmoke, "bossSmoke"},
        {&*arena.lightingObj, "lightingObj"},
        {&*arena.fxLightingDot, "fxLightingDot"},
        {&arena.stringedParent->Owner(), "stringedParent"},
        {&arena.stringedHand->Owner(), "stringedHand"},
        {&arena.posStartBoss->Owner(), "posStartBoss"},
        {&*arena.posStart, "posStart"},
        {&arena.bossBoxMiddle->Owner(), "bossBoxMiddle"},
        {&arena.followBossTrans->Owner(), "followBossTrans"},
        {&arena.boss.bossMesh->Owner(), "bossMesh"},
        {&arena.boss.skeletonMesh->Owner(), "skeletonMesh"},
        {&*arena.boss.root, "Boss"},
    };
    for (const auto& [object, name] : named) EXPECT_EQ(object->Name(), name);
    // These three start hidden.
    EXPECT_FALSE(arena.bossSmoke->ActiveSelf());
    EXPECT_FALSE(arena.fxLightingDot->ActiveSelf());
    EXPECT_FALSE(arena.stringedParent->Owner().ActiveSelf());
    // The middle of the body rides on the pelvis, so it moves with the ragdoll.
    EXPECT_EQ(arena.bossBoxMiddle->Parent(), &arena.boss.Bone("Pelvis"));
}

// The room is lit from in front by the key light and outlined from behind by the rim light, and the
// boss standing at the start casts soft blobs on the floor at its feet, not under its head.
TEST_F(ArenaTest, TheBossIsLitAndSetOnTheFloor) {
    const engine::Light* key = engine::Light::Main(World(), engine::LightRole::Key);
    const engine::Light* rim = engine::Light::Main(World(), engine::LightRole::Rim);
    ASSERT_TRUE(key && rim);
    // Points from two units above the origin, about the boss's middle, to the camera. A light's
    // direction is the way it shines, so a negative product means it travels away from the camera:
    // with the camera at (0, 2, -8) this vector is (0, 0, -8), and a light along (0, 0, 1) gives
    // -8.
    const Vector3 toCamera = arena.camera->GetTransform().Position() - Vector3(0, 2, 0);
    EXPECT_LT(glm::dot(key->Direction(), toCamera), 0) << "the key light shines away from the camera, onto the boss";
    EXPECT_GT(glm::dot(rim->Direction(), toCamera), 0) << "the rim light shines from behind, towards the camera";

    ASSERT_TRUE(arena.shadow);
    std::vector<engine::ContactShadow::Blob> blobs;
    arena.shadow->Blobs(blobs);
    ASSERT_FALSE(blobs.empty());
    for (const char* foot : {"LowerLeg_L", "LowerLeg_R"}) {
        const Vector3 bone = arena.boss.Bone(foot).Position();
        // Only x and z are compared, since a blob lies on the floor below the bone. The first blob
        // within 0.1 in x and 0.2 in z is taken.
        const auto near = std::find_if(blobs.begin(), blobs.end(), [&](const auto& b) {
            return std::abs(b.centre.x - bone.x) < 0.1f && std::abs(b.centre.z - bone.z) < 0.2f;
        });
        // Has to stop the test when nothing fits, as the next lines dereference the iterator.
        ASSERT_NE(near, blobs.end()) << foot;
        EXPECT_FLOAT_EQ(near->centre.y, 0) << "on the floor's top";
        EXPECT_GT(near->opacity, 0.5f) << "the feet touch the floor";
    }
    for (const auto& b : blobs) EXPECT_LT(std::abs(b.centre.z), 2.5f) << "in the room, in front of the back wall";
}

// However hard it is thrown, the boss stays inside the part of the room the camera sees.
TEST_F(ArenaTest, AThrownBossStaysInThePicture) {
    // The body is put into its ragdoll form by hand: the root's capsule goes off, and in the loop
    // the bones' own colliders go on.
    arena.boss.root->GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
    // The second push starts from wherever the first left the boss, with the speed it still has,
    // so the order of the two is part of the test.
    for (const Vector3 push : {Vector3(60, 90, -30), Vector3(-80, 40, 30)}) {
        for (const auto& bone : arena.boss.bones) {
            bone->Owner().GetComponent<engine::CapsuleCollider>()->SetEnabled(true);
            auto* body = bone->Owner().GetComponent<engine::RigidBody>();
            // Has to come before the force, because a kinematic body is not moved by forces.
            body->SetKinematic(false);
            body->SetDetectCollisions(true);
            // The same impulse goes to each bone whatever its mass, so light bones leave faster
            // and the joints are strained too: 60 on a mass of 2 adds 30 to the speed.
            body->AddForce(push, engine::ForceMode::Impulse);
        }
        for (int frame = 0; frame < 240; ++frame) {
            // Single frames with a check after each, so a bone that slips through a wall and comes
            // back is still caught.
            RunFrames(1);
            for (const auto& bone : arena.boss.bones) {
                const Vector3 p = bone->Position();
                // Contacts may sink a few centimetres into a wall before they push back; the picture's
                // edge is further out than the wall.
                ASSERT_LT(std::abs(p.x), Arena::kWallX + 0.08f) << bone->Owner().Name() << " frame " << frame;
                ASSERT_LT(p.y, Arena::kCeilingY);
                // The floor's top is at 0; a bone's origin may sink up to a tenth below it. The
                // limits apply to bone origins, not to the surface of their colliders.
                ASSERT_GT(p.y, -0.1f);
                ASSERT_LT(std::abs(p.z), 2.0f);
            }
        }
    }
}

}  // namespace
