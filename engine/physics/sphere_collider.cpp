/*
 * Builds a Bullet sphere and computes its volume from the same scaled radius, so the two agree
 * under any world scale.
 */
#include "engine/physics/sphere_collider.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <numbers>

namespace engine {
namespace {

float ScaledRadius(float radius, Vector3 scale) {
    // Mirrored axes count by size: radius 0.5 with scale (1, -3, 2) gives 1.5.
    const Vector3 s = glm::abs(scale);
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

}  // namespace

void SphereCollider::SetRadius(float value) {
    radius = value;
    SettingsChanged();
}

std::unique_ptr<btConvexShape> SphereCollider::MakeShape(Vector3 scale) const {
    return std::make_unique<btSphereShape>(ScaledRadius(radius, scale));
}

float SphereCollider::Volume(Vector3 scale) const {
    const float r = ScaledRadius(radius, scale);
    return 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r;
}

}  // namespace engine
