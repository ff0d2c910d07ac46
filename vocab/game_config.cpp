/*
 * Picks the boss's dialog lines, one by the configured index and one at random, throwing rather
 * than reading outside a list.
 */
#include "vocab/game_config.hpp"

#include <stdexcept>

#include "engine/time/random.hpp"

const std::string& GameConfig::GetDiablogBoss() const {
    // Tested before the cast, which would turn -1 into a huge unsigned index; at() then covers the
    // upper end.
    if (DialogIndex < 0) throw std::out_of_range("GetDiablogBoss: DialogIndex is negative");
    return DisalogBoos.at(static_cast<std::size_t>(DialogIndex));
}

const std::string& GameConfig::GetDiablogBoss2() const {
    if (DisalogBoos2.empty()) throw std::out_of_range("GetDiablogBoss2: DisalogBoos2 is empty");
    return DisalogBoos2[static_cast<std::size_t>(
        engine::Random::Range(0, static_cast<int>(DisalogBoos2.size())))];
}
