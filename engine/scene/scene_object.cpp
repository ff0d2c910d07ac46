/*
 * Checks layer changes and keeps the cached hierarchy activity in step with the active flags: a
 * switch is recomputed down the subtree first, then reported to the world.
 */
#include "engine/scene/scene_object.hpp"

#include <stdexcept>
#include <string>

#include "engine/scene/world.hpp"

namespace engine {

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int value) {
    if (value < 0 || value > 31)
        throw std::out_of_range("layer " + std::to_string(value) + " is outside 0-31");
    layer = value;
}

void SceneObject::RefreshActive() {
    const Transform* parent = transform->Parent();
    activeInHierarchy = activeSelf && (!parent || parent->Owner().activeInHierarchy);
    for (Transform* child : transform->Children()) child->Owner().RefreshActive();
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    const bool wasActive = activeInHierarchy;
    activeSelf = value;
    RefreshActive();
    // Reported even under an inactive parent, where activeInHierarchy stays false; wasActive
    // carries the earlier state for comparison.
    world->OnActiveChanged(*this, wasActive);
}

}  // namespace engine
