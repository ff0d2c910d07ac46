/*
 * Checks the world poses that Transform keeps against the same poses worked out afresh from the
 * local ones. A table of changes to a small tree drives the main test: build the tree, read every
 * pose so that it is kept, apply one change, then read and compare again. A kept value that should
 * have been dropped shows up as a difference. The last tests cover a copied tree and the version
 * number of a tree, which has to move with changes in that tree and not with those in another.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <ostream>
#include <string>

#include "engine/scene/scene_object.hpp"
#include "support/engine_fixture.hpp"

using engine::Quaternion;
using engine::SceneObject;
using engine::Transform;
using engine::Vector3;

namespace {

// The world matrix worked out from the local poses alone, leaf first, as nothing is kept.
glm::mat4 WorldFromLocals(const Transform& t) {
    glm::mat4 m(1);
    // The walk goes from leaf to root, so each ancestor is multiplied in on the left: for a hand
    // under an arm under a root the result is root * arm * hand.
    for (const Transform* p = &t; p; p = p->Parent())
        m = glm::translate(glm::mat4(1), p->LocalPosition()) * glm::mat4_cast(p->LocalRotation()) *
            glm::scale(glm::mat4(1), p->LocalScale()) * m;
    return m;
}

// Worked out apart from the matrix, because a scale such as (2, 0.5, 3) or a mirrored axis would
// spoil a rotation read out of it.
Quaternion RotationFromLocals(const Transform& t) {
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
    EXPECT_TRUE(engine::math::Approximately(t.Position(), Vector3(expected[3])));
    // q and -q are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), RotationFromLocals(t))), 1.0f, 1e-5f);
    // Three unlike parts, so that swapped or flipped axes show. The way back needs every scale in
    // the chain to be other than zero, which a new entry in kChanges has to respect.
    const Vector3 local(0.3f, -1.2f, 2.5f);
    EXPECT_TRUE(
        engine::math::Approximately(t.TransformPoint(local), Vector3(expected * glm::vec4(local, 1))));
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

// Each entry runs on a tree built for it, so it must not count on what an earlier one did. The
// name is what tells a failure's case.
const ChangeCase kChanges[] = {
    {"root moved",
     [](Chain& c) {
         c.root.SetLocalPosition({4, -2, 7});
     }},
    {"root turned",
     [](Chain& c) {
         c.root.SetLocalRotation(engine::math::Euler({10, 80, -30}));
     }},
    {"root scaled",
     [](Chain& c) {
         c.root.SetLocalScale({2, 0.5f, 3});
     }},
    {"root turned by Euler angles",
     [](Chain& c) {
         c.root.SetLocalEulerAngles({0, -45, 90});
     }},
    {"root rotated",
     [](Chain& c) {
         c.root.Rotate({30, 0, 15});
     }},
    {"root translated",
     [](Chain& c) {
         c.root.Translate({0, 5, 0});
     }},
    {"arm placed in the world",
     [](Chain& c) {
         c.arm.SetPosition({-3, 1, 1});
     }},
    {"arm turned in the world",
     [](Chain& c) {
         c.arm.SetRotation(engine::math::Euler({0, 0, 60}));
     }},
    {"arm set in pose",
     [](Chain& c) {
         c.arm.SetPositionAndRotation({1, 1, 1}, engine::math::Euler({5, 6, 7}));
     }},
    {"arm looking at a point",
     [](Chain& c) {
         c.arm.LookAt({10, 3, -4});
     }},
    {"arm moved under the other tree, keeping its pose", [](Chain& c) { c.arm.SetParent(&c.other, true); }},
    {"arm moved under the other tree, keeping its locals",
     [](Chain& c) { c.arm.SetParent(&c.other, false); }},
    {"arm made a root", [](Chain& c) { c.arm.SetParent(nullptr); }},
    {"arm moved under the other tree, which then moves",
     [](Chain& c) {
         // The new parent changes only after the move, so its changes must reach the arm and the
         // hand through the new link.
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
         c.arm.Owner().GetWorld().DestroyNow(c.arm.Owner());
         c.root.SetLocalPosition({9, 9, 9});
     }},
    {"hand changed, then root",
     [](Chain& c) {
         // Nothing is read between the two changes, so the root's change comes down on a hand
         // whose kept pose is already out of date. The scale of -1 also mirrors the tree.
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
        // Offsets, turns and a scale on the arm, so that a factor left out or put in the wrong
        // order gives a visible error.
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
    // Gives the source a kept pose before the copy is made, so that one wrongly carried over to
    // the copy would be caught.
    ExpectWorldPoseFromLocals(child.GetTransform());

    SceneObject& parent = World().CreateObject("parent");
    parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
    // The position and rotation given are in the world, not under the parent. Taken as local, (0,
    // 0, 5) would be turned by the parent's 90 degrees to (5, 0, 0), and the child would stand at
    // (5, 2, 0) instead of (0, 2, 5).
    SceneObject& copy =
        World().Instantiate(source, {0, 0, 5}, engine::math::Identity(), &parent.GetTransform());
    const Transform& copiedChild = *copy.GetTransform().GetChild(0);
    EXPECT_TRUE(engine::math::Approximately(copiedChild.Position(), {0, 2, 5}));
    ExpectWorldPoseFromLocals(copiedChild);
    // Moving the parent has to reach the copied child, from height 2 down to 1, and leave the
    // source's child at (1, 2, 0).
    parent.GetTransform().SetLocalPosition({0, -1, 0});
    EXPECT_TRUE(engine::math::Approximately(copiedChild.Position(), {0, 1, 5}));
    EXPECT_TRUE(engine::math::Approximately(child.GetTransform().Position(), {1, 2, 0}))
        << "the source stays";
}

// What changes a tree's version, seen from a transform deep in it (as a canvas reads its own) and
// from another tree: a change in one tree leaves the other's as it was.
struct TreeChange {
    const char* name;
    bool inTree;  // whether the change touches the watched tree
    std::function<void(engine::World&, Transform& watched, Transform& other)> change;
};

// googletest finds this through the namespace of TreeChange and prints the name where it would
// otherwise dump bytes.
void PrintTo(const TreeChange& c, std::ostream* os) {
    *os << c.name;
}

class TreeVersion : public testing_support::EngineFixture, public testing::WithParamInterface<TreeChange> {};

TEST_P(TreeVersion, ChangesWithItsOwnTreeOnly) {
    Transform& root = World().CreateObject("root").GetTransform();
    Transform& watched = World().CreateObject("watched", &root).GetTransform();
    Transform& other = World().CreateObject("other").GetTransform();
    // Two of the cases take this child with GetChild(0), so other needs one from the start.
    World().CreateObject("otherChild", &other);
    const uint64_t before = watched.TreeVersion();
    const uint64_t otherBefore = other.TreeVersion();
    GetParam().change(World(), watched, other);
    // inTree decides both checks: exactly one of the two versions has to differ from its earlier
    // value.
    EXPECT_EQ(watched.TreeVersion() != before, GetParam().inTree);
    EXPECT_EQ(other.TreeVersion() != otherBefore, !GetParam().inTree);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, TreeVersion,
    testing::Values(
        TreeChange{"ChildCreatedInIt", true,
                   [](engine::World& w, Transform& t, Transform&) { w.CreateObject("c", &t); }},
        TreeChange{"ChildDestroyedInIt", true,
                   [](engine::World& w, Transform& t, Transform&) { w.DestroyNow(w.CreateObject("c", &t)); }},
        TreeChange{"CopyPutInIt", true,
                   [](engine::World& w, Transform& t, Transform& o) {
                       // The other tree is only copied from, so its version stays, while the tree
                       // that receives the copy changes.
                       w.Instantiate(o.Owner(), {0, 0, 0}, engine::math::Identity(), &t);
                   }},
        TreeChange{"ChildCreatedElsewhere", false,
                   [](engine::World& w, Transform&, Transform& o) { w.CreateObject("c", &o); }},
        TreeChange{"ChildDestroyedElsewhere", false,
                   [](engine::World& w, Transform&, Transform& o) { w.DestroyNow(*o.GetChild(0)); }},
        TreeChange{"ChildMovedElsewhere", false,
                   [](engine::World&, Transform&, Transform& o) { o.GetChild(0)->SetParent(nullptr); }}),
    [](const testing::TestParamInfo<TreeChange>& info) { return std::string(info.param.name); });

}  // namespace
