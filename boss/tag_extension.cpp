/*
 * Gathers the colliders, tags each one's owning object, and destroys this component last, as the
 * loops need its members.
 */
#include "boss/tag_extension.hpp"

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

void TagExtension::OnCreate() {
    colliders.clear();
    for (engine::Collider* collider : Owner().GetComponentsInChildren<engine::Collider>())
        colliders.emplace_back(collider);
    for (const auto& collider : colliders) collider->Owner().SetTag(tag);
    Owner().GetWorld().Destroy(*this);
}
