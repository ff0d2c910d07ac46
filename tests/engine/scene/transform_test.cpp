/*
 * Checks that world poses kept between reads stay right when something in the tree changes. The
 * expected values are worked out anew from the local poses by walking up the parents, and
 * ExpectWorldPoseFromLocals compares them with what Transform reports. A test reads poses once so
 * that they are kept, makes a change, and reads again; without the first read a stale value could
 * not show up. kChanges holds one change per row, so a new case is a new row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The world matrix worked out from the local poses alone, leaf first, as nothing is kept.
glm::mat4 WorldFromLocals(const Transform& t) {
    // Walking from leaf to root, each pose goes on the left of what has been gathered: world =
    // root * arm * hand. Within a pose a point is scaled, then rotated, then moved.
    glm::mat4 m(1);
    for (const Transform* p = &t; p; p = p->Parent())
        m = glm::translate(glm::mat4(1), p->LocalPosition()) * glm::mat4_cast(p->LocalRotation()) *
            glm::scale(glm::mat4(1), p->LocalScale()) * m;
    return m;
}

Quaternion RotationFromLocals(const Transform& t) {
    // Rotations alone are multiplied, parent on the left; scale is left out, so this is not the
    // rotation part of a matrix that uneven scale has sheared.
    Quaternion q = t.LocalRotation();
    for (const Transform* p = t.Parent(); p; p = p->Parent()) q = p->LocalRotation() * q;
    return q;
}

void ExpectWorldPoseFromLocals(const Transform& t) {
    SCOPED_TRACE(t.Owner().Name());
    const glm::mat4 expected = WorldFromLocals(t);
    const glm::mat4 matrix = t.LocalToWorldMatrix();
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(matrix[c][r], expected[c][r], 1e-4f) << "column " << c;
    // glm stores matrices by column, so column 3 holds the translation.
    EXPECT_TRUE(engine::math::Approximately(t.Position(), Vector3(expected[3])));
    // q and -q are the same turn, so the dot product of equal rotations is 1 or -1.
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), RotationFromLocals(t))), 1.0f, 1e-5f);
    const Vector3 local(0.3f, -1.2f, 2.5f);
    EXPECT_TRUE(engine::math::Approximately(t.TransformPoint(local), Vector3(expected * glm::vec4(local, 1))));
    // The round trip holds for sheared and mirrored matrices too, provided no scale on the way up
    // is zero.
    EXPECT_TRUE(engine::math::Approximately(t.InverseTransformPoint(t.TransformPoint(local)), local));
}

// root > arm > hand, with a second tree `other` to move things under.
struct Chain {
    Transform& root;
    Transform& arm;
    Transform& hand;
    Transform& other;
};

struct ChangeCase {
    const char* name;
    std::function<void(Chain&)> change;
};

const ChangeCase kChanges[] = {
    {"root moved", [](Chain& c) { c.root.SetLocalPosition({4, -2, 7}); }},
    {"root turned", [](Chain& c) { c.root.SetLocalRotation(engine::math::Euler({10, 80, -30})); }},
    {"root scaled", [](Chain& c) { c.root.SetLocalScale({2, 0.5f, 3}); }},
    {"root turned by Euler angles", [](Chain& c) { c.root.SetLocalEulerAngles({0, -45, 90}); }},
    {"root rotated", [](Chain& c) { c.root.Rotate({30, 0, 15}); }},
    {"root translated", [](Chain& c) { c.root.Translate({0, 5, 0}); }},
    {"arm placed in the world", [](Chain& c) { c.arm.SetPosition({-3, 1, 1}); }},
    {"arm turned in the world", [](Chain& c) { c.arm.SetRotation(engine::math::Euler({0, 0, 60})); }},
    {"arm set in pose", [](Chain& c) { c.arm.SetPositionAndRotation({1, 1, 1}, engine::math::Euler({5, 6, 7})); }},
    {"arm looking at a point", [](Chain& c) { c.arm.LookAt({10, 3, -4}); }},
    {"arm moved under the other tree, keeping its pose", [](Chain& c) { c.arm.SetParent(&c.other, true); }},
    {"arm moved under the other tree, keeping its locals", [](Chain& c) { c.arm.SetParent(&c.other, false); }},
    {"arm made a root", [](Chain& c) { c.arm.SetParent(nullptr); }},
    {"arm moved under the other tree, which then moves",
     [](Chain& c) {
         // The order matters: other changes after the arm has joined it, so the change must reach
         // the arm through its new parent.
         c.arm.SetParent(&c.other, false);
         c.other.SetLocalRotation(engine::math::Euler({0, 90, 0}));
         c.other.SetLocalPosition({0, 0, -6});
     }},
    {"root moved under the other tree, which then turns",
     [](Chain& c) {
         c.root.SetParent(&c.other, true);
         c.other.SetLocalEulerAngles({45, 0, 0});
     }},
    {"arm destroyed: it leaves the tree",
     [](Chain& c) {
         // Takes the hand along as well. The checks after the change still read both through
         // Chain, so no frame may run before them.
         c.arm.Owner().GetWorld().DestroyNow(c.arm.Owner());
         c.root.SetLocalPosition({9, 9, 9});
     }},
    {"hand changed, then root", [](Chain& c) {
         // Changing the hand first means its kept pose is already out of date when the root's
         // change, a mirroring scale, comes down the tree.
         c.hand.SetLocalPosition({0, 2, 0});
         c.root.SetLocalScale({1, 1, -1});
     }},
};

using TransformTest = testing_support::EngineFixture;

TEST_F(TransformTest, KeptWorldPosesFollowEveryChangeAboveAndBelow) {
    for (const ChangeCase& c : kChanges) {
        SCOPED_TRACE(c.name);
        SceneObject& root = World().CreateObject("root");
        SceneObject& arm = World().CreateObject("arm", &root.GetTransform());
        SceneObject& hand = World().CreateObject("hand", &arm.GetTransform());
        SceneObject& other = World().CreateObject("other");
        root.GetTransform().SetLocalPosition({1, 2, 3});
        root.GetTransform().SetLocalEulerAngles({0, 30, 0});
        arm.GetTransform().SetLocalPosition({0, 1.5f, 0});
        arm.GetTransform().SetLocalEulerAngles({20, 0, 10});
        arm.GetTransform().SetLocalScale({1.5f, 1.5f, 1.5f});
        hand.GetTransform().SetLocalPosition({0.5f, 0, 0.25f});
        other.GetTransform().SetLocalPosition({-5, 0, 2});
        Chain chain{root.GetTransform(), arm.GetTransform(), hand.GetTransform(), other.GetTransform()};
        // Read first, so that every pose is kept before the change.
        for (const Transform* t : {&chain.hand, &chain.arm, &chain.root, &chain.other})
            ExpectWorldPoseFromLocals(*t);

        c.change(chain);

        // The hand before the arm: a child read first works out its parents too.
        for (const Transform* t : {&chain.hand, &chain.arm, &chain.root, &chain.other})
            ExpectWorldPoseFromLocals(*t);
        for (SceneObject* o : {&root, &other})
            if (o->IsAlive()) World().DestroyNow(*o);
        RunFrames(1);
    }
}

TEST_F(TransformTest, ACopiedTreeWorksOutItsOwnPoses) {
    SceneObject& source = World().CreateObject("source");
    SceneObject& child = World().CreateObject("child", &source.GetTransform());
    source.GetTransform().SetLocalPosition({1, 0, 0});
    child.GetTransform().SetLocalPosition({0, 2, 0});
    // Makes the source keep its child's pose, (1, 2, 0), which the copy must not inherit.
    ExpectWorldPoseFromLocals(child.GetTransform());

    SceneObject& parent = World().CreateObject("parent");
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    // Position and rotation are in world space even with a parent given, so the child stands at
    // (0, 2, 5); taken as local, they would be turned by the parent and give (5, 2, 0).
    SceneObject& copy = World().Instantiate(source, {0, 0, 5}, engine::math::Identity(), &parent.GetTransform());
    const Transform& copiedChild = *copy.GetTransform().GetChild(0);
    EXPECT_TRUE(engine::math::Approximately(copiedChild.Position(), {0, 2, 5}));
    ExpectWorldPoseFromLocals(copiedChild);
    parent.GetTransform().SetLocalPosition({0, -1, 0});
    EXPECT_TRUE(engine::math::Approximately(copiedChild.Position(), {0, 1, 5}));
    EXPECT_TRUE(engine::math::Approximately(child.GetTransform().Position(), {1, 2, 0})) << "the source stays";
}

}  // namespace
