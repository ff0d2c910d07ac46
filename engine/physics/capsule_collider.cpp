/*
 * Turns a radius, an end-to-end height and an axis into a Bullet capsule. Scaled does the sizing
 * for both MakeShape and Volume, so the two agree on the scaled dimensions.
 */
#include "engine/physics/capsule_collider.hpp"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <numbers>

namespace engine {

void CapsuleCollider::SetRadius(float value) {
    radius = value;
    SettingsChanged();
}

void CapsuleCollider::SetHeight(float value) {
    height = value;
    SettingsChanged();
}

void CapsuleCollider::SetDirection(Axis value) {
    direction = value;
    SettingsChanged();
}

std::pair<float, float> CapsuleCollider::Scaled(Vector3 scale) const {
    const Vector3 s = glm::abs(scale);
    const int along = static_cast<int>(direction);
    // A capsule stays round, so the larger of the two cross scales widens it both ways. For Y,
    // index 1, those are z and x.
    const float across = std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
    const float r = std::abs(radius) * across;
    // Bullet wants the height without caps: radius 0.5 and height 2 leave 1. A height below the
    // diameter leaves 0, a sphere.
    return {r, std::max(std::abs(height) * s[along] - 2.0f * r, 0.0f)};
}

std::unique_ptr<btConvexShape> CapsuleCollider::MakeShape(Vector3 scale) const {
    const auto [r, straight] = Scaled(scale);
    switch (direction) {
        case Axis::X:
            return std::make_unique<btCapsuleShapeX>(r, straight);
        case Axis::Z:
            return std::make_unique<btCapsuleShapeZ>(r, straight);
        case Axis::Y:
            break;
    }
    return std::make_unique<btCapsuleShape>(r, straight);
}

float CapsuleCollider::Volume(Vector3 scale) const {
    const auto [r, straight] = Scaled(scale);
    return std::numbers::pi_v<float> * r * r * (straight + 4.0f / 3.0f * r);
}

}  // namespace engine
