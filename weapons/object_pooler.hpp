#pragma once

#include <string>
#include <vector>

// The spawner asset: the templates projectiles and effects are made from, by registered template
// name. Every request makes a new instance; nothing is pooled.
class ObjectPooler {
  public:
    // Indexed by EffectType; the None slot is empty.
    std::vector<std::string> EffectList;
    // Indexed by BulletType; the None slot is empty.
    std::vector<std::string> BulletList;
    std::string bulletPrefab;  // not used; empty when none
};
