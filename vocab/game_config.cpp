#include "vocab/game_config.hpp"

#include <stdexcept>

#include "engine/time/random.hpp"

const std::string& GameConfig::GetDiablogBoss() const {
    if (DialogIndex < 0) throw std::out_of_range("GetDiablogBoss: DialogIndex is negative");
    return DisalogBoos.at(static_cast<std::size_t>(DialogIndex));
}

const std::string& GameConfig::GetDiablogBoss2(WeaponType held) const {
    const auto taunts = weaponTaunts.find(held);
    const std::vector<std::string>& lines =
        taunts != weaponTaunts.end() && !taunts->second.empty() ? taunts->second : DisalogBoos2;
    if (lines.empty()) throw std::out_of_range("GetDiablogBoss2: DisalogBoos2 is empty");
    return lines[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(lines.size())))];
}
