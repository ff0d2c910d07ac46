/*
 * Projects each active caster onto the level floor along the light direction, then turns its
 * height above the floor into a blob's radius and opacity.
 */
#include "engine/render/contact_shadow.hpp"

#include <algorithm>
#include <glm/geometric.hpp>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

void ContactShadow::Blobs(std::vector<Blob>& out) const {
    out.clear();
    if (fadeHeight <= 0) return;
    // How far a point moves sideways on its way down to the floor, per metre of height.
    const bool down = glm::dot(direction, direction) > 0 && glm::normalize(direction).y < -0.1f;
    // Scaled so that y falls by exactly 1: direction (1, -2, 0) gives slant (0.5, -1, 0).
    const Vector3 slant = down ? direction / -direction.y : Vector3(0, -1, 0);
    for (const Caster& c : casters) {
        const Transform* t = c.transform.Get();
        if (!t || !t->Owner().ActiveInHierarchy()) continue;
        const Vector3 p = t->TransformPoint(c.offset);
        const float height = std::max(p.y - floorHeight, 0.0f);
        const float rise = height / fadeHeight;
        if (rise >= 1) continue;
        const float fade = 1 - rise;
        const Vector3 onFloor = p + slant * height;
        // At half the fade height, radius 0.3 grows to 0.45 and opacity 0.6 falls to 0.15.
        out.push_back({{onFloor.x, floorHeight, onFloor.z}, c.radius * (1 + rise), opacity * fade * fade});
    }
}

}  // namespace engine
