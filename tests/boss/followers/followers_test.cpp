/*
 * Checks the small components that keep one object in line with another: the level's follower
 * point, the bubble above the head, the restored local rotation and the tagging of a collider
 * tree. The tests move something, run one frame so that the components update, and compare the
 * outcome. Nested puts objects under turned parents, which makes a mix-up of world and local
 * coordinates fail.
 */
#include <gtest/gtest.h>

#include <string>

#include "boss/follow_head.hpp"
#include "boss/level_controller.hpp"
#include "boss/set_rotate_zero.hpp"
#include "boss/tag_extension.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "support/engine_fixture.hpp"

using engine::Vector3;

namespace {

class FollowersTest : public testing_support::EngineFixture {
  protected:
    // Under a moved and turned parent, so that world and local positions differ.
    engine::SceneObject& Nested(const std::string& name) {
        engine::SceneObject& parent = World().CreateObject(name + "Parent");
        parent.GetTransform().SetPosition({2, -1, 5});
        parent.GetTransform().SetEulerAngles({0, 90, 30});
        return World().CreateObject(name, &parent.GetTransform());
    }
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_LT(glm::distance(actual, expected), 1e-4f) << actual.x << ", " << actual.y << ", " << actual.z;
    }
};

TEST_F(FollowersTest, TheFollowerPointIsTheMiddleOfTheBodyOnTheZeroPlane) {
    auto& level = World().CreateObject("level").AddComponent<LevelController>();
    level.bossBoxMiddle = &Nested("bossBoxMiddle").GetTransform();
    level.followBossTrans = &Nested("followBossTrans").GetTransform();
    // The two depths, -2 and 7, must both end as 0, while x and y are taken over in world space.
    for (const Vector3 at : {Vector3(1.5f, 4.0f, -2.0f), Vector3(-3, 0.5f, 7)}) {
        level.bossBoxMiddle->SetPosition(at);
        RunFrames(1);
        ExpectNear(level.followBossTrans->Position(), {at.x, at.y, 0});
    }
}

TEST_F(FollowersTest, FollowHeadStaysAboveTheHeadAtAFixedDepth) {
    engine::Transform& head = Nested("head").GetTransform();
    auto& follow = Nested("bubble").AddComponent<FollowHead>();
    follow.head = &head;
    for (const Vector3 at : {Vector3(0.5f, 1.0f, -3.0f), Vector3(-2, 6, 4)}) {
        head.SetPosition(at);
        RunFrames(1);
        // x follows the head, y is 3.5 higher and z is replaced, not offset: a head at (0.5, 1,
        // -3) puts the bubble at (0.5, 4.5, 0.23).
        ExpectNear(follow.GetTransform().Position(), {at.x, at.y + 3.5f, 0.23f});
    }
}

TEST_F(FollowersTest, SetRotateZeroPutsBackTheLocalAngles) {
    for (const Vector3 angles : {Vector3(0), Vector3(0, 90, 0), Vector3(10, -20, 30)}) {
        SCOPED_TRACE(testing::Message() << angles.x << ", " << angles.y << ", " << angles.z);
        engine::SceneObject& object = Nested("rotated");
        object.AddComponent<SetRotateZero>(angles);
        RunFrames(1);
        // Turned away after a frame has already run, so the angles must be written again on a
        // later frame and not just once at the start.
        object.GetTransform().SetLocalEulerAngles({45, 45, 45});
        RunFrames(1);
        const engine::Quaternion expected = engine::math::Euler(angles);
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // of 1 - 1e-6 allows a difference of about 0.16 degrees.
        EXPECT_GT(std::abs(glm::dot(object.GetTransform().LocalRotation(), expected)), 1 - 1e-6f);
    }
}

TEST_F(FollowersTest, TagExtensionTagsTheActiveColliderTreeAndLeaves) {
    engine::SceneObject& root = World().CreateObject("root");
    root.AddComponent<engine::BoxCollider>();
    engine::SceneObject& arm = World().CreateObject("arm", &root.GetTransform());
    arm.AddComponent<engine::SphereCollider>();
    engine::SceneObject& hand = World().CreateObject("hand", &arm.GetTransform());
    hand.AddComponent<engine::SphereCollider>();
    // Has no collider, so it must stay untagged although it is active and lies in the same tree.
    engine::SceneObject& bare = World().CreateObject("bare", &root.GetTransform());
    engine::SceneObject& hidden = World().CreateObject("hidden", &root.GetTransform());
    hidden.AddComponent<engine::BoxCollider>();
    hidden.SetActive(false);
    // Layer 4 is the one bit set in the mask given to the component. The checks at the end expect
    // the layers of all five objects to stay as they were.
    hidden.SetLayer(4);

    auto& tagger = root.AddComponent<TagExtension>("BossRagdoll", engine::LayerMask{1u << 4});
    // The colliders are gathered as soon as the component is added: root, arm and hand, without
    // the inactive one. This must be read before the frame below, because the component removes
    // itself there and the reference dangles afterwards.
    EXPECT_EQ(tagger.colliders.size(), 3u);
    RunFrames(1);
    EXPECT_EQ(root.GetComponent<TagExtension>(), nullptr);
    for (const engine::SceneObject* o : {&root, &arm, &hand}) EXPECT_EQ(o->Tag(), "BossRagdoll") << o->Name();
    for (const engine::SceneObject* o : {&bare, &hidden}) EXPECT_EQ(o->Tag(), "Untagged") << o->Name();
    for (const engine::SceneObject* o : {&root, &arm, &hand, &bare}) EXPECT_EQ(o->Layer(), 0) << o->Name();
    EXPECT_EQ(hidden.Layer(), 4);
}

}  // namespace
