#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/physics/collision_matrix.hpp"
#include "engine/physics/physics_hit.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/transform.hpp"

// Probes the physics world ahead of its object (position, forward axis and rotation of its own
// transform) with one of six query shapes and remembers the answer. It scans only when asked.
class Sensor : public engine::Component {
  public:
    enum class Type : std::int32_t {
        LineCast = 0,
        BoxCast = 1,
        SphereCast = 2,
        CheckBox = 3,
        CurvedCast = 4,
        FullBoxCast = 5,
    };

    engine::LayerMask hitMask = 0;
    Type raycastType = Type::LineCast;
    float raycastLength = 1.0f;
    // Width of the box shapes without a custom thin dimension; the radius of the swept sphere.
    float raycastThin = 1.0f;
    int resolution = 5;          // segments of the curved cast
    float arcAngle = 4.712389f;  // radians the curved cast bends through
    float radius = 0.5f;         // of the curved cast's arc
    bool customThinDimension = false;
    engine::Vector2 thinDimension{0, 0};  // box width along local x, height along local y

    // The last hit that produced a record, and every hit of the last FullBoxCast, nearest first.
    engine::PhysicsHit info;
    std::vector<engine::PhysicsHit> hits;

    // Runs the query of `raycastType` now. Every shape but CheckBox fills `info` on a hit.
    bool Scan();
    bool Hit() const { return hit; }
    // 1 for a hit right at the sensor, 0 at full reach; 0 without a hit.
    float Percent() const;
    // From the sensor's position to the hit point; throws std::logic_error without a hit.
    float DistanceFromStart() const;

    void OnCreate() override;

  private:
    bool CastLine(engine::Vector3 p, engine::Vector3 f);
    bool CastBox(engine::Vector3 p, engine::Vector3 f, engine::Quaternion q);
    bool CastSphere(engine::Vector3 p, engine::Vector3 f);
    bool CheckBox(engine::Vector3 p, engine::Quaternion q);
    bool CastCurve(engine::Vector3 p, engine::Vector3 f, engine::Vector3 u);
    bool CastFullBox(engine::Vector3 p, engine::Vector3 f, engine::Quaternion q);
    // The square raycastThin cross-section, or the custom one when set, `depth` deep.
    engine::Vector3 BoxHalfExtents(float depth) const;
    // The swept boxes are one slice deep.
    float SliceLength() const { return raycastLength / static_cast<float>(boxSlices); }

    engine::Ref<engine::Transform> cachedTransform;
    bool hit = false;
    int boxSlices = 12;
};
