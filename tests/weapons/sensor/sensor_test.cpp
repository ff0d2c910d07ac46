/*
 * Checks what Sensor::Scan finds with the different cast types, and what it leaves behind in
 * `info`, `hits`, Hit, Percent and DistanceFromStart. A test places boxes around the sensor, sets
 * type, mask, length and thickness, scans and compares. Results last from one scan to the next,
 * and several tests depend on that to show what a miss keeps and what it clears. Positions are
 * picked so that a box's near face lies just inside or just outside the reach being tested.
 */
#include "weapons/sensor.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "engine/physics/physics_scene.hpp"

using engine::LayerBit;
using engine::SceneObject;
using engine::Vector3;

namespace {

// A sensor at the origin looking along +z, reaching hits on layer 0.
class SensorTest : public physics_test::PhysicsTest {
  protected:
    // The raycast type is left at its default, so tests that do not set it run with that one. The
    // world owns the component; `sensor` only points to it.
    SensorTest() {
        SceneObject& obj = World().CreateObject("barrel");
        sensor = &obj.AddComponent<Sensor>();
        sensor->hitMask = LayerBit(0);
    }
    Sensor* sensor;
};

TEST_F(SensorTest, LineCastHitsAColliderThreeUnitsAhead) {
    // A box of size 1 centred at 3.5 has its near face at z = 3, which is the distance expected
    // below.
    SceneObject& box = Box("box", {0, 0, 3.5f}, Vector3(1));
    sensor->raycastLength = 5;

    EXPECT_TRUE(sensor->Scan());
    EXPECT_TRUE(sensor->Hit());
    EXPECT_NEAR(sensor->info.distance, 3.0f, 1e-4f);
    EXPECT_EQ(sensor->info.collider.Get(), &Shape(box));
    // The share of the length left beyond the hit: 1 - 3 / 5 = 0.4. A hit right at the sensor
    // would give 1.
    EXPECT_NEAR(sensor->Percent(), 0.4f, 1e-4f);
    EXPECT_NEAR(sensor->DistanceFromStart(), 3.0f, 1e-4f);
}

// Percent and distance are measured from where the sensor is now.
TEST_F(SensorTest, DistanceIsMeasuredFromTheSensorsCurrentPosition) {
    Box("box", {0, 0, 3.5f}, Vector3(1));
    sensor->raycastLength = 5;
    ASSERT_TRUE(sensor->Scan());
    // No new scan follows. The stored hit point stays at z = 3, so the distance becomes 3 - 1 = 2
    // and the percentage 1 - 2 / 5 = 0.6.
    sensor->GetTransform().SetPosition({0, 0, 1});
    EXPECT_NEAR(sensor->DistanceFromStart(), 2.0f, 1e-4f);
    EXPECT_NEAR(sensor->Percent(), 0.6f, 1e-4f);
}

TEST_F(SensorTest, AMissKeepsTheLastHitButMeasuresNothing) {
    SceneObject& box = Box("box", {0, 0, 3.5f}, Vector3(1));
    sensor->raycastLength = 5;
    ASSERT_TRUE(sensor->Scan());
    const engine::Vector3 point = sensor->info.point;

    // A length of 2 ends before the near face at 3, so this scan misses. Since `info` still
    // describes the older hit afterwards, code has to ask Hit before it relies on it.
    sensor->raycastLength = 2;
    EXPECT_FALSE(sensor->Scan());
    EXPECT_FALSE(sensor->Hit());
    EXPECT_EQ(sensor->Percent(), 0.0f);
    // The call is wrapped in a lambda because the matcher must run it itself to catch the
    // exception. StrEq pins the full text, so rewording the message breaks this test.
    EXPECT_THAT(
        [this] { sensor->DistanceFromStart(); },
        testing::ThrowsMessage<std::logic_error>(testing::StrEq(
            "there was nothing Hit, cannot measure distance. Please check first, if sensor was hit!")));
    EXPECT_EQ(sensor->info.point, point);
    EXPECT_EQ(sensor->info.collider.Get(), &Shape(box));
}

TEST_F(SensorTest, TriggersAndLayersOutsideTheMaskAreNeverHit) {
    SceneObject& trigger = Box("trigger", {0, 0, 1.5f}, Vector3(1));
    trigger.GetComponent<engine::BoxCollider>()->SetTrigger(true);
    Box("other layer", {0, 0, 3}, Vector3(1), 7);
    sensor->raycastLength = 5;
    for (Sensor::Type type : {Sensor::Type::LineCast, Sensor::Type::BoxCast, Sensor::Type::SphereCast,
                              Sensor::Type::CheckBox, Sensor::Type::FullBoxCast}) {
        SCOPED_TRACE(static_cast<int>(type));
        sensor->raycastType = type;
        // Gives the box and sphere casts a cross-section; the line cast has none.
        sensor->raycastThin = 0.5f;
        EXPECT_FALSE(sensor->Scan());
    }
    // The counter-check: the same box is hit once its layer is in the mask, so it was within reach
    // before and only the mask kept it out.
    sensor->hitMask = LayerBit(7);
    sensor->raycastType = Sensor::Type::LineCast;
    EXPECT_TRUE(sensor->Scan());
}

TEST_F(SensorTest, CheckBoxReportsAnOverlapButLeavesInfoAlone) {
    Box("far", {0, 0, 3.5f}, Vector3(1));
    sensor->raycastLength = 5;
    ASSERT_TRUE(sensor->Scan());
    // A copy, taken before the overlap check, to show that a successful CheckBox scan leaves the
    // line cast's result in place.
    const engine::PhysicsHit before = sensor->info;

    // The box is centred on the sensor, raycastLength deep: it reaches z = 2.5 and touches only `near`.
    Box("near", {0, 0, 2.0f}, Vector3(1));
    sensor->raycastType = Sensor::Type::CheckBox;
    EXPECT_TRUE(sensor->Scan());
    EXPECT_EQ(sensor->info.point, before.point);
    EXPECT_EQ(sensor->info.distance, before.distance);
    EXPECT_EQ(sensor->info.collider, before.collider);
    EXPECT_TRUE(sensor->hits.empty());

    // Half of 2 on each side ends at z = 1, short of the nearer box's face at 1.5.
    sensor->raycastLength = 2;  // reaches z = 1 now
    EXPECT_FALSE(sensor->Scan());
}

TEST_F(SensorTest, SphereCastTakesItsRadiusFromRaycastThin) {
    Box("beside", {0.9f, 0, 3}, Vector3(0.2f));  // its near edge 0.8 off the axis
    sensor->raycastType = Sensor::Type::SphereCast;
    sensor->raycastLength = 5;
    // 1.0 reaches the edge 0.8 away only if it is taken as a radius; as a diameter it would reach
    // 0.5 and miss. The 0.5 below falls short for the same reason.
    sensor->raycastThin = 1.0f;
    EXPECT_TRUE(sensor->Scan());
    sensor->raycastThin = 0.5f;
    EXPECT_FALSE(sensor->Scan());
    // The `radius` field has no say in this cast: even 5 does not turn the miss into a hit.
    sensor->radius = 5.0f;
    EXPECT_FALSE(sensor->Scan());
}

// Points of the default arc: angle a gives (0, 0.5 sin a, 0.5 cos a - 0.5); segment i spans the
// angles 0.3 pi (i - 1) to 0.3 pi i.
Vector3 ArcPoint(float a) {
    // At a = 0 this is the origin, so the arc begins at the sensor and then rises and bends back
    // toward -z.
    return {0, 0.5f * std::sin(a), 0.5f * std::cos(a) - 0.5f};
}
// The middle of the straight chord between two arc points, not a point on the arc, because a
// segment is cast as a straight line. Segment 2 runs from 0.3 pi to 0.6 pi, which gives about (0,
// 0.44, -0.43).
Vector3 SegmentMiddle(int i) {
    const float step = 0.3f * std::numbers::pi_v<float>;
    return (ArcPoint(step * static_cast<float>(i - 1)) + ArcPoint(step * static_cast<float>(i))) * 0.5f;
}

TEST_F(SensorTest, CurvedCastStopsAtTheFirstSegmentThatHits) {
    sensor->raycastType = Sensor::Type::CurvedCast;
    // Lies on the path ahead of the other two but outside the mask, so the cast must go on past it
    // instead of stopping.
    Box("second, other layer", SegmentMiddle(2), Vector3(0.1f), 7);
    SceneObject& third = Box("third", SegmentMiddle(3), Vector3(0.1f));
    SceneObject& fourth = Box("fourth", SegmentMiddle(4), Vector3(0.1f));

    ASSERT_TRUE(sensor->Scan());
    EXPECT_EQ(sensor->info.collider.Get(), &Shape(third));
    // With the third box off, the same scan moves on to the fourth, which shows that the earlier
    // result came from segment order and not from the fourth being out of reach.
    third.SetActive(false);
    ASSERT_TRUE(sensor->Scan());
    EXPECT_EQ(sensor->info.collider.Get(), &Shape(fourth));
    fourth.SetActive(false);
    EXPECT_FALSE(sensor->Scan());
}

TEST_F(SensorTest, FullBoxCastKeepsEveryHitNearestFirst) {
    // Created in the order far, near, middle, so a list in creation order would not pass the
    // checks for nearest first.
    SceneObject& far = Box("far", {0, 0, 4}, Vector3(0.5f));
    SceneObject& near = Box("near", {0, 0, 1}, Vector3(0.5f));
    SceneObject& middle = Box("middle", {0, 0, 2.5f}, Vector3(0.5f));
    sensor->raycastType = Sensor::Type::FullBoxCast;
    sensor->raycastLength = 5;
    sensor->raycastThin = 0.3f;

    ASSERT_TRUE(sensor->Scan());
    ASSERT_EQ(sensor->hits.size(), 3u);
    EXPECT_EQ(sensor->hits[0].collider.Get(), &Shape(near));
    EXPECT_EQ(sensor->hits[1].collider.Get(), &Shape(middle));
    EXPECT_EQ(sensor->hits[2].collider.Get(), &Shape(far));
    EXPECT_EQ(sensor->info.collider.Get(), &Shape(near));

    // Faces -z, where nothing stands. The miss empties `hits`, while `info` still holds the
    // nearest hit of the scan before.
    sensor->GetTransform().SetEulerAngles({0, 180, 0});
    EXPECT_FALSE(sensor->Scan());
    EXPECT_TRUE(sensor->hits.empty());
    EXPECT_EQ(sensor->info.collider.Get(), &Shape(near));
}

// The swept box is one slice deep and stops with its front face raycastLength ahead.
TEST_F(SensorTest, SweptBoxesReachExactlyRaycastLength) {
    sensor->raycastLength = 3;
    sensor->raycastThin = 0.5f;
    SceneObject& box = Box("box", {0, 0, 3.5f + 0.01f}, Vector3(1));
    for (Sensor::Type type : {Sensor::Type::BoxCast, Sensor::Type::FullBoxCast}) {
        SCOPED_TRACE(static_cast<int>(type));
        sensor->raycastType = type;
        // The near face is now at 3.01, just past the length of 3; the second position puts it at
        // 2.99. A sweep measured to the box's centre or back would already hit at the first.
        box.GetTransform().SetPosition({0, 0, 3.5f + 0.01f});
        EXPECT_FALSE(sensor->Scan());
        box.GetTransform().SetPosition({0, 0, 3.5f - 0.01f});
        EXPECT_TRUE(sensor->Scan());
    }
}

// A collider 0.8 above the axis: only a cross-section taller than 1.6 reaches it.
TEST_F(SensorTest, BoxCastTriesTheCustomCrossSectionThenTheSquareOne) {
    Box("above", {0, 0.9f, 3}, Vector3(0.2f));
    sensor->raycastType = Sensor::Type::BoxCast;
    sensor->raycastLength = 5;
    struct Case {
        bool custom;
        engine::Vector2 thinDimension;
        float raycastThin;
        bool hit;
    };
    const Case cases[] = {
        {true, {0.2f, 2.0f}, 0.2f, true},    // the custom box reaches it
        {true, {2.0f, 0.2f}, 0.2f, false},   // wide, not tall, and the square box is small
        {true, {0.2f, 0.2f}, 2.0f, true},    // the square box catches what the custom one missed
        {false, {0.2f, 2.0f}, 0.2f, false},  // without the flag the custom size is not used
        {false, {0.0f, 0.0f}, 2.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.custom << " " << c.thinDimension.x << "x" << c.thinDimension.y
                                        << " " << c.raycastThin);
        // The sensor is reused, so all three settings are written for each case and nothing
        // carries over from the one before.
        sensor->customThinDimension = c.custom;
        sensor->thinDimension = c.thinDimension;
        sensor->raycastThin = c.raycastThin;
        EXPECT_EQ(sensor->Scan(), c.hit);
    }
}

TEST_F(SensorTest, ScansAlongItsOwnForwardAxis) {
    Box("east", {3, 0, 0}, Vector3(1));
    sensor->raycastLength = 5;
    EXPECT_FALSE(sensor->Scan());
    // A quarter turn about y swings the forward axis from +z to +x, where the box's near face is
    // at 3 - 0.5 = 2.5.
    sensor->GetTransform().SetEulerAngles({0, 90, 0});
    EXPECT_TRUE(sensor->Scan());
    EXPECT_NEAR(sensor->info.point.x, 2.5f, 1e-4f);
}

TEST_F(SensorTest, AnUnknownTypeNeverHits) {
    Box("box", {0, 0, 0.5f}, Vector3(1));
    // A number that none of the cast types tested here uses. The box lies right in front of the
    // sensor, so the miss comes from the type and not from the distance.
    sensor->raycastType = static_cast<Sensor::Type>(9);
    EXPECT_FALSE(sensor->Scan());
    EXPECT_FALSE(sensor->Hit());
}

}  // namespace
