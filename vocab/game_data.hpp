#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "vocab/game_config.hpp"
#include "vocab/level_data.hpp"
#include "vocab/weapon_data.hpp"

// The root of the game's data. The level queries take the saved level number (the player profile's
// GameLevel) from the caller.
class GameData {
  public:
    std::shared_ptr<GameConfig> gameConfig;
    std::vector<std::shared_ptr<LevelData>> levelDatas;
    // The level the boss's health is read from; only GetCurrentLevelData replaces it.
    std::shared_ptr<LevelData> levelData;
    // Entry WeaponType - 1 describes that weapon type; a type with no weapon of its own has none.
    std::vector<std::shared_ptr<WeaponData>> weaponDatas;

    // levelDatas[level mod count], which becomes levelData; logs the index.
    std::shared_ptr<LevelData> GetCurrentLevelData(std::int32_t level);
    // The index GetCurrentLevelData would choose; logs nothing.
    std::int32_t GetCurrentLevel(std::int32_t level) const;
    // levelData's health value for the level, cycling through BossHp; logs "Level->" and the index.
    std::int32_t GetCurrentHp(std::int32_t level) const;
};
