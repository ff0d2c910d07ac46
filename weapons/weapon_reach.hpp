#pragma once

#include <memory>

#include "engine/scene/ref.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_data.hpp"

class BossController;
class LevelController;
class ObjectPooler;

// What a weapon and the projectiles it launches reach beyond themselves: the boss they hit, the
// level's anchors, the spawner and the game's data. The scene hands it to the weapon manager when it
// is built, the manager to each weapon with the weapon's data, and a launcher to each projectile it
// launches. A piece that is missing stops the step that needs it, with a line naming the piece.
struct WeaponReach {
    engine::Ref<BossController> boss;
    engine::Ref<LevelController> level;
    std::shared_ptr<ObjectPooler> pooler;
    std::shared_ptr<const GameData> gameData;

    BossController& Boss() const;
    LevelController& Level() const;
    ObjectPooler& Pooler() const;
    const GameData& Data() const;
    const GameConfig& Config() const;
};
