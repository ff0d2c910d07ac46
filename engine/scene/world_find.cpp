#include "engine/scene/world.hpp"

namespace engine {

bool World::Findable(const Component& c) const {
    // Objects on their way out (a deferred destroy) are no longer found.
    if (c.destroyed || c.destroyPending || c.owner->isTemplate) return false;
    for (const Transform* t = &c.owner->GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->Owner();
        if (!o.activeSelf || o.destroyed || o.destroyPending) return false;
    }
    return true;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects)
        if (!o->destroyed && !o->isTemplate && o->tag == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* World::FindByName(std::string_view name) const {
    for (const auto& o : objects)
        if (!o->destroyed && !o->isTemplate && o->Name() == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects)
        if (!o->destroyed && !o->isTemplate && !o->transform->parent) out.push_back(o.get());
    return out;
}

}  // namespace engine
