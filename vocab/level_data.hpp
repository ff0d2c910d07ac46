#pragma once

#include <cstdint>
#include <vector>

// One level asset: the boss's health values, chosen by the level number (GameData::GetCurrentHp),
// and the par time the result card's stars are given against.
struct LevelData {
    // The par of a level whose data gives none.
    static constexpr float kDefaultParSeconds = 20;

    std::vector<std::int32_t> BossHp;
    // Seconds, one per entry of BossHp; optional in the data (empty here when left out).
    std::vector<float> ParSeconds;
};
