#include "weapons/object_pooler.hpp"

#include <stdexcept>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "weapons/bullet.hpp"

namespace {

engine::SceneObject& Spawn(const std::vector<std::string>& list, std::size_t index, const char* listName,
                           engine::Vector3 pos, engine::Transform* parent) {
    if (index >= list.size() || list[index].empty())
        throw std::out_of_range(std::string(listName) + " has no template at " + std::to_string(index));
    engine::World& world = engine::World::Current();
    engine::SceneObject* source = world.LoadTemplate(list[index]);
    if (!source) throw std::out_of_range("no template named '" + list[index] + "'");
    // Placed as it is made, so its creation and the spawn trace see where it stands; the world
    // rotation is the one that keeps the template's local rotation under the parent.
    const engine::Quaternion local = source->GetTransform().LocalRotation();
    return world.InstantiateReusing(*source, pos, parent ? parent->Rotation() * local : local, parent);
}

}  // namespace

Bullet* ObjectPooler::SpawnBullet(BulletType type, engine::Vector3 pos, engine::Transform* parent) {
    return Spawn(BulletList, static_cast<std::size_t>(type), "BulletList", pos, parent)
        .GetComponent<Bullet>();
}

engine::SceneObject& ObjectPooler::SpawnEffect(EffectType type, engine::Vector3 pos,
                                               engine::Transform* parent) {
    return Spawn(EffectList, static_cast<std::size_t>(type), "EffectList", pos, parent);
}
