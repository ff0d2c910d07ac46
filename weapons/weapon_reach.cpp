/*
 * Turns the stored references into checked access for weapons and projectiles.
 */
#include "weapons/weapon_reach.hpp"

#include <stdexcept>

#include "boss/boss_controller.hpp"
#include "boss/level_controller.hpp"
#include "weapons/object_pooler.hpp"

BossController& WeaponReach::Boss() const {
    return *boss;
}

LevelController& WeaponReach::Level() const {
    return *level;
}

// A shared pointer does not check itself when dereferenced, so an empty one is caught here and
// named.
ObjectPooler& WeaponReach::Pooler() const {
    if (!pooler) throw std::logic_error("no spawner in the weapon's reach");
    return *pooler;
}

const GameData& WeaponReach::Data() const {
    if (!gameData) throw std::logic_error("no game data in the weapon's reach");
    return *gameData;
}

const GameConfig& WeaponReach::Config() const {
    // Going through Data() reports missing game data before the config is looked at.
    const GameData& data = Data();
    if (!data.gameConfig) throw std::logic_error("no game config in the weapon's reach");
    return *data.gameConfig;
}
