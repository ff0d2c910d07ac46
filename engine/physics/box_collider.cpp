/*
 * Builds a Bullet box, and the volume that weighs it within a body, from the full edge lengths and
 * the world scale.
 */
#include "engine/physics/box_collider.hpp"

#include <btBulletCollisionCommon.h>

#include "engine/physics/bullet_helpers.hpp"

namespace engine {

void BoxCollider::SetSize(Vector3 value) {
    size = value;
    SettingsChanged();
}

std::unique_ptr<btConvexShape> BoxCollider::MakeShape(Vector3 scale) const {
    // Bullet takes half extents: an edge of 2 at scale -3 gives 3.
    return std::make_unique<btBoxShape>(bullet::ToBullet(glm::abs(size * scale) * 0.5f));
}

float BoxCollider::Volume(Vector3 scale) const {
    const Vector3 extents = glm::abs(size * scale);
    return extents.x * extents.y * extents.z;
}

}  // namespace engine
