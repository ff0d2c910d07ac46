/*
 * Reaches the other side's scene object through its collider, which must not be null.
 */
#include "engine/physics/contact.hpp"

#include "engine/physics/collider.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

SceneObject& Contact::OtherObject() const {
    return other->Owner();
}

}  // namespace engine
