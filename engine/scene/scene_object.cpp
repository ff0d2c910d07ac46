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

bool SceneObject::ActiveInHierarchy() const {
    for (const Transform* t = transform; t; t = t->Parent())
        if (!t->Owner().activeSelf) return false;
    return true;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    const bool wasActive = ActiveInHierarchy();
    activeSelf = value;
    World::Current().OnActiveChanged(*this, wasActive);
}

}  // namespace engine
