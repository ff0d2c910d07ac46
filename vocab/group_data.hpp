#pragma once

#include <vector>

#include "vocab/game_enums.hpp"

// One group of the weapon bar: the weapons it offers, in bar order.
struct GroupData {
    std::vector<WeaponType> WeaponIds;
};
