#pragma once

#include <cstdint>
#include <vector>

// One level asset: the boss's health values, chosen by the level number (GameData::GetCurrentHp).
struct LevelData {
    std::vector<std::int32_t> BossHp;
};
