/*
 * Checks the world's spatial queries: segment and ray casts, sphere and box sweeps, and box
 * overlaps. Scenes are mostly unit boxes placed along +z from an origin where the queries start,
 * so expected distances follow from face positions by simple subtraction. Most cases run no
 * simulation step at all, which means that colliders must be found as soon as they are created.
 * Boxes are built from full edge lengths, while the queries take half extents.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "physics_scene.hpp"

using engine::BoxCollider;
using engine::LayerBit;
using engine::PhysicsHit;
using engine::RigidBody;
using engine::SceneObject;
using engine::Vector3;
using physics_test::PhysicsTest;

namespace {

// Close enough for casts of a line. Swept shapes are compared with a wider 0.01.
constexpr float kTolerance = 1e-3f;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = kTolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

using PhysicsQueryTest = PhysicsTest;

TEST_F(PhysicsQueryTest, SegmentAndRayHitTheFaceOfAColliderThreeUnitsAhead) {
    // A unit box centred at 3.5 has its near face at z = 3, and the normal there points back at
    // the caster.
    SceneObject& box = Box("box", {0, 0, 3.5f}, Vector3(1));

    PhysicsHit segment;
    ASSERT_TRUE(Physics().CastSegment({0, 0, 0}, {0, 0, 5}, engine::kAllLayers, &segment));
    EXPECT_NEAR(segment.distance, 3.0f, kTolerance);
    ExpectNear(segment.point, {0, 0, 3});
    ExpectNear(segment.normal, {0, 0, -1});
    EXPECT_EQ(segment.collider.Get(), &Shape(box));

    PhysicsHit ray;
    // The direction has length 2, yet the distance must still come out as 3: it is measured in
    // world units, not in multiples of the direction.
    ASSERT_TRUE(Physics().CastRay({0, 0, 0}, {0, 0, 2}, 10, engine::kAllLayers, &ray));
    EXPECT_NEAR(ray.distance, 3.0f, kTolerance);

    // The first ends 0.1 short of the face and the second points away from the box. Both leave out
    // the hit argument, which is optional.
    EXPECT_FALSE(Physics().CastSegment({0, 0, 0}, {0, 0, 2.9f}, engine::kAllLayers));
    EXPECT_FALSE(Physics().CastRay({0, 0, 0}, {0, 0, -1}, 10, engine::kAllLayers));
}

TEST_F(PhysicsQueryTest, SweptShapesStopWhereTheirSurfaceMeetsTheCollider) {
    Box("wall", {0, 0, 3.5f}, {4, 4, 1});

    PhysicsHit sphere;
    // The distance is how far the centre travels: the face at z = 3 less the radius of 0.5 gives
    // 2.5. The reported point lies on the wall's face instead.
    ASSERT_TRUE(Physics().SweepSphere({0, 0, 0}, 0.5f, {0, 0, 1}, 10, engine::kAllLayers, &sphere));
    EXPECT_NEAR(sphere.distance, 2.5f, 0.01f);
    EXPECT_NEAR(sphere.point.z, 3.0f, 0.01f);
    ExpectNear(sphere.normal, {0, 0, -1}, 0.01f);

    PhysicsHit box;
    // The box is 0.25 deep on either side of its centre, so it stops after 3 - 0.25 = 2.75.
    ASSERT_TRUE(Physics().SweepBox({0, 0, 0}, {0.5f, 0.5f, 0.25f}, engine::math::Identity(), {0, 0, 1}, 10,
                                   engine::kAllLayers, &box));
    EXPECT_NEAR(box.distance, 2.75f, 0.01f);

    // A reach of 2.4 ends just before the 2.5 needed for contact.
    EXPECT_FALSE(Physics().SweepSphere({0, 0, 0}, 0.5f, {0, 0, 1}, 2.4f, engine::kAllLayers));
}

// Every query shape, aimed through a trigger and a collider on layer 5 at a collider on layer 0.
TEST_F(PhysicsQueryTest, TriggersAndLayersOutsideTheMaskAreNeverHit) {
    // Along z the trigger fills 1.5 to 2.5, the box on layer 5 fills 3 to 4, and the target starts
    // at 5.5. A query that wrongly counted one of the nearer two would report it instead of the
    // target.
    SceneObject& trigger = Box("trigger", {0, 0, 2}, Vector3(1));
    trigger.GetComponent<BoxCollider>()->SetTrigger(true);
    Box("other layer", {0, 0, 3.5f}, Vector3(1), 5);
    SceneObject& target = Box("target", {0, 0, 6}, Vector3(1));
    const engine::LayerMask mask = LayerBit(0);
    const engine::Quaternion identity = engine::math::Identity();

    // Wraps the different query calls in one signature, so the same two checks run for each shape.
    struct Case {
        std::string name;
        std::function<bool(PhysicsHit&)> query;
    };
    const std::vector<Case> cases = {
        {"segment",
         [&](PhysicsHit& h) {
             return Physics().CastSegment({0, 0, 0}, {0, 0, 10}, mask, &h);
         }},
        {"ray",
         [&](PhysicsHit& h) {
             return Physics().CastRay({0, 0, 0}, {0, 0, 1}, 10, mask, &h);
         }},
        {"sphere",
         [&](PhysicsHit& h) {
             return Physics().SweepSphere({0, 0, 0}, 0.2f, {0, 0, 1}, 10, mask, &h);
         }},
        {"box",
         [&](PhysicsHit& h) {
             return Physics().SweepBox({0, 0, 0}, Vector3(0.2f), identity, {0, 0, 1}, 10, mask, &h);
         }},
        {"all-hits box",
         [&](PhysicsHit& h) {
             const auto hits = Physics().SweepBoxAll({0, 0, 0}, Vector3(0.2f), identity, {0, 0, 1}, 10, mask);
             // More than one hit would mean that the trigger or the masked-out box was listed as
             // well, which checking the first hit alone might not reveal.
             if (hits.size() != 1) return false;
             h = hits.front();
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsHit hit;
        ASSERT_TRUE(c.query(hit));
        EXPECT_EQ(hit.collider.Get(), &Shape(target));
    }

    // Triggers are skipped even with all layers asked for. The next two calls probe the same box
    // with its layer left out of the mask and then included, so the mask alone decides the answer.
    EXPECT_FALSE(Physics().OverlapBox({0, 0, 2}, Vector3(0.2f), identity, engine::kAllLayers));
    EXPECT_FALSE(Physics().OverlapBox({0, 0, 3.5f}, Vector3(0.2f), identity, mask));
    EXPECT_TRUE(Physics().OverlapBox({0, 0, 3.5f}, Vector3(0.2f), identity, LayerBit(5)));
}

TEST_F(PhysicsQueryTest, BoxOverlapNeedsRealOverlapAndFollowsTheOrientation) {
    Box("box", {0, 0, 0}, Vector3(1));
    const engine::Quaternion identity = engine::math::Identity();
    // A gap of 0.01 between the faces.
    EXPECT_FALSE(Physics().OverlapBox({0, 0, 1.01f}, Vector3(0.5f), identity, engine::kAllLayers));
    // Half extents of 0.5 on both sides meet at a distance of 1, so 0.99 overlaps by 0.01.
    EXPECT_TRUE(Physics().OverlapBox({0, 0, 0.99f}, Vector3(0.5f), identity, engine::kAllLayers));
    // A long thin probe beside the box touches it only when turned towards it.
    const Vector3 beside{1.5f, 0, 0};
    // Unturned, the probe covers x from 1.4 to 1.6 and stays clear of the box's face at 0.5. A
    // quarter turn about y lays its long side along x, from 0.3 to 2.7, which reaches into the
    // box.
    const Vector3 longAlongZ{0.1f, 0.1f, 1.2f};
    EXPECT_FALSE(Physics().OverlapBox(beside, longAlongZ, identity, engine::kAllLayers));
    EXPECT_TRUE(
        Physics().OverlapBox(beside, longAlongZ, engine::math::Euler({0, 90, 0}), engine::kAllLayers));
}

TEST_F(PhysicsQueryTest, AllHitsSweepReturnsEveryColliderNearestFirst) {
    // Created out of order on purpose for the check: sorted hits cannot come from creation order.
    SceneObject& far = Box("far", {0, 0, 6}, Vector3(1));
    SceneObject& near = Box("near", {0, 0, 2}, Vector3(1));
    SceneObject& middle = Box("middle", {0, 0, 4}, Vector3(1));

    const auto hits = Physics().SweepBoxAll({0, 0, 0}, Vector3(0.25f), engine::math::Identity(), {0, 0, 1},
                                            10, engine::kAllLayers);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].collider.Get(), &Shape(near));
    EXPECT_EQ(hits[1].collider.Get(), &Shape(middle));
    EXPECT_EQ(hits[2].collider.Get(), &Shape(far));
    // Each distance is the box's near face less the probe's half depth: 1.5 - 0.25 = 1.25, and 2
    // more for each box further on.
    EXPECT_NEAR(hits[0].distance, 1.25f, 0.01f);
    EXPECT_NEAR(hits[1].distance, 3.25f, 0.01f);
    EXPECT_NEAR(hits[2].distance, 5.25f, 0.01f);

    EXPECT_TRUE(Physics()
                    .SweepBoxAll({0, 0, 0}, Vector3(0.25f), engine::math::Identity(), {0, 0, -1}, 10,
                                 engine::kAllLayers)
                    .empty());
}

TEST_F(PhysicsQueryTest, QueriesSeeTransformsMovedSinceTheLastStep) {
    SceneObject& wall = Box("wall", {0, 0, 3.5f}, Vector3(1));
    SceneObject& mover = World().CreateObject("mover");
    mover.GetTransform().SetPosition({0, 0, 20});
    mover.AddComponent<RigidBody>().SetKinematic(true);
    mover.AddComponent<BoxCollider>();
    // Lets one step run with the old poses. No step follows the moves below, so the queries
    // themselves have to take up the new transforms, for the static wall and the kinematic body
    // alike.
    Steps(1);

    wall.GetTransform().SetPosition({0, 0, 5.5f});
    PhysicsHit hit;
    ASSERT_TRUE(Physics().CastSegment({0, 0, 0}, {0, 0, 10}, engine::kAllLayers, &hit));
    EXPECT_NEAR(hit.distance, 5.0f, kTolerance);

    // From beyond the segment's end to in front of the wall: its near face is now at z = 1, so it
    // must replace the wall as the nearest hit.
    mover.GetTransform().SetPosition({0, 0, 1.5f});
    ASSERT_TRUE(Physics().CastSegment({0, 0, 0}, {0, 0, 10}, engine::kAllLayers, &hit));
    EXPECT_EQ(hit.collider.Get(), &Shape(mover));
    EXPECT_NEAR(hit.distance, 1.0f, kTolerance);
}

// Two colliders of one body on different layers: each query sees only the part in its mask.
TEST_F(PhysicsQueryTest, PartsOfACompoundBodyAreFilteredByTheirOwnLayers) {
    // The parts sit at x = -1 and x = 1, each half a unit wide to either side, so a query along
    // one of them cannot touch the other.
    SceneObject& root = World().CreateObject("root");
    root.AddComponent<RigidBody>().SetUseGravity(false);
    SceneObject& left = World().CreateObject("left", &root.GetTransform());
    left.SetLayer(1);
    left.GetTransform().SetLocalPosition({-1, 0, 3});
    left.AddComponent<BoxCollider>();
    SceneObject& right = World().CreateObject("right", &root.GetTransform());
    right.SetLayer(2);
    right.GetTransform().SetLocalPosition({1, 0, 3});
    right.AddComponent<BoxCollider>();

    EXPECT_EQ(Shape(left).AttachedBody(), &Body(root));
    EXPECT_EQ(Shape(right).AttachedBody(), &Body(root));
    const engine::LayerMask both = LayerBit(1) | LayerBit(2);
    PhysicsHit hit;
    ASSERT_TRUE(Physics().CastSegment({-1, 0, 0}, {-1, 0, 10}, both, &hit));
    EXPECT_EQ(hit.collider.Get(), &Shape(left));
    // Same line as the hit above, but with only the other part's layer in the mask. Filtering by
    // the body as a whole would wrongly find something here.
    EXPECT_FALSE(Physics().CastSegment({-1, 0, 0}, {-1, 0, 10}, LayerBit(2)));
    ASSERT_TRUE(Physics().SweepSphere({1, 0, 0}, 0.1f, {0, 0, 1}, 10, both, &hit));
    EXPECT_EQ(hit.collider.Get(), &Shape(right));
    EXPECT_FALSE(Physics().SweepSphere({1, 0, 0}, 0.1f, {0, 0, 1}, 10, LayerBit(1)));
    EXPECT_TRUE(Physics().OverlapBox({1, 0, 3}, Vector3(0.1f), engine::math::Identity(), LayerBit(2)));
    EXPECT_FALSE(Physics().OverlapBox({1, 0, 3}, Vector3(0.1f), engine::math::Identity(), LayerBit(1)));
}

}  // namespace
