#pragma once

#include <cstdint>

#include "vocab/game_enums.hpp"

// The tuning of one weapon.
struct WeaponData {
    std::int32_t damage = 0;  // hit points taken from the boss per hit
    float fireRate = 0;       // seconds between two shots or damage ticks
    WeaponType weaponType = WeaponType::None;
};
