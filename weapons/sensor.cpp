/*
 * Runs one of six physics queries from the object's own transform and stores the answer. Scan
 * picks the query and sets the hit flag; Percent and DistanceFromStart then work from the stored
 * answer without querying again, but measure from where the transform is now. OnCreate has to run
 * before the first Scan, because it fills the cached transform.
 */
#include "weapons/sensor.hpp"

#include <cmath>
#include <stdexcept>

#include "engine/physics/physics_world.hpp"

using engine::PhysicsWorld;
using engine::Quaternion;
using engine::Vector3;

void Sensor::OnCreate() {
    cachedTransform = &GetTransform();
}

bool Sensor::Scan() {
    // Cleared first, so a raycastType outside the six cases reports no hit rather than the
    // previous answer.
    hit = false;
    const engine::Transform& t = *cachedTransform;
    const Vector3 f = t.Forward();
    const Vector3 p = t.Position();
    const Quaternion q = t.Rotation();
    switch (raycastType) {
        case Type::LineCast:
            hit = CastLine(p, f);
            break;
        case Type::BoxCast:
            hit = CastBox(p, f, q);
            break;
        case Type::SphereCast:
            hit = CastSphere(p, f);
            break;
        case Type::CheckBox:
            hit = CheckBox(p, q);
            break;
        case Type::CurvedCast:
            hit = CastCurve(p, f, t.Up());
            break;
        case Type::FullBoxCast:
            hit = CastFullBox(p, f, q);
            break;
    }
    return hit;
}

float Sensor::Percent() const {
    if (!hit) return 0.0f;
    // With a reach of 10 and a hit 2.5 away this gives 7.5 / 10 = 0.75.
    return (raycastLength - DistanceFromStart()) / raycastLength;
}

float Sensor::DistanceFromStart() const {
    if (!hit)
        throw std::logic_error(
            "there was nothing Hit, cannot measure distance. Please check first, if sensor was hit!");
    return glm::distance(cachedTransform->Position(), info.point);
}

bool Sensor::CastLine(Vector3 p, Vector3 f) {
    return PhysicsWorld::Current().CastSegment(p, p + f * raycastLength, hitMask, &info);
}

// Without a custom thin dimension only the square raycastThin box is swept, as the other box
// shapes do: the custom sweep would use a cross-section nobody set.
bool Sensor::CastBox(Vector3 p, Vector3 f, Quaternion q) {
    PhysicsWorld& physics = PhysicsWorld::Current();
    const float s = SliceLength();
    // The sweep moves the box's centre, so half a slice is taken off to make the front face stop
    // at full reach. For length 12 the slice is 1, the sweep 11.5, and the front ends at 12.
    const float distance = raycastLength - s * 0.5f;
    // The custom box goes first; if it misses, the square box below still gets its try.
    if (customThinDimension && physics.SweepBox(p, BoxHalfExtents(s), q, f, distance, hitMask, &info))
        return true;
    const Vector3 square(raycastThin * 0.5f, raycastThin * 0.5f, s * 0.5f);
    return physics.SweepBox(p, square, q, f, distance, hitMask, &info);
}

bool Sensor::CastSphere(Vector3 p, Vector3 f) {
    // The centre travels the full length, so the front of the sphere reaches raycastThin further.
    return PhysicsWorld::Current().SweepSphere(p, raycastThin, f, raycastLength, hitMask, &info);
}

bool Sensor::CheckBox(Vector3 p, Quaternion q) {
    // The box is centred on the sensor and extends half of raycastLength ahead and half behind.
    // The query answers yes or no and leaves info untouched.
    return PhysicsWorld::Current().OverlapBox(p, BoxHalfExtents(raycastLength), q, hitMask);
}

bool Sensor::CastCurve(Vector3 p, Vector3 f, Vector3 u) {
    PhysicsWorld& physics = PhysicsWorld::Current();
    // Starts at p heading along f, then bends up and back over the sensor.
    const Vector3 centre = p - f * radius;
    // Angle 0 gives p itself; a quarter turn gives the point one radius above the centre along u.
    auto arcPoint = [&](float angle) {
        return centre + (u * std::sin(angle) + f * std::cos(angle)) * radius;
    };
    // The defaults give 4.712389 / 5, about 0.94 radians or 54 degrees per segment.
    const float step = arcAngle / static_cast<float>(resolution);
    // Segments are tested from the sensor outwards, and the first one that hits ends the search. A
    // resolution of zero or less tests nothing and reports no hit.
    for (int i = 1; i <= resolution; ++i)
        if (physics.CastSegment(arcPoint(step * static_cast<float>(i - 1)),
                                arcPoint(step * static_cast<float>(i)), hitMask, &info))
            return true;
    return false;
}

bool Sensor::CastFullBox(Vector3 p, Vector3 f, Quaternion q) {
    const float s = SliceLength();
    hits = PhysicsWorld::Current().SweepBoxAll(p, BoxHalfExtents(s), q, f, raycastLength - s * 0.5f, hitMask);
    // A miss leaves hits empty, while info keeps its earlier record.
    if (hits.empty()) return false;
    info = hits.front();
    return true;
}

Vector3 Sensor::BoxHalfExtents(float depth) const {
    const engine::Vector2 crossSection = customThinDimension ? thinDimension : engine::Vector2(raycastThin);
    return Vector3(crossSection * 0.5f, depth * 0.5f);
}
