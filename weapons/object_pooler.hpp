#pragma once

#include <string>
#include <vector>

#include "engine/math/math.hpp"
#include "vocab/game_enums.hpp"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

class Bullet;

// The spawner asset: the templates projectiles and effects are made from, by registered template
// name. Each request makes a new instance in the memory a destroyed one of the same template left
// behind in its world, when there is one (World::InstantiateReusing).
class ObjectPooler {
  public:
    // Indexed by EffectType; the None slot is empty.
    std::vector<std::string> EffectList;
    // Indexed by BulletType; the None slot is empty.
    std::vector<std::string> BulletList;
    std::string bulletPrefab;  // not used; empty when none

    // A new instance of the type's template in the current world, under `parent` (none: at the top
    // of the scene), at world position `pos`; the template's own local rotation and scale are kept.
    // A type without a template throws std::out_of_range.
    Bullet* SpawnBullet(BulletType type, engine::Vector3 pos, engine::Transform* parent);
    engine::SceneObject& SpawnEffect(EffectType type, engine::Vector3 pos, engine::Transform* parent);
};
