#include "vocab/game_data.hpp"

#include <stdexcept>
#include <string>

#include "engine/log/log.hpp"

namespace {

// The level's index into a list of `count` entries. A negative level (the level flow keeps it at 0 or
// above) wraps around from the end rather than reading outside the list.
std::int32_t IndexOf(std::int32_t level, std::size_t count, const char* list) {
    if (count == 0) throw std::out_of_range(std::string(list) + " is empty");
    const auto n = static_cast<std::int64_t>(count);
    return static_cast<std::int32_t>((static_cast<std::int64_t>(level) % n + n) % n);
}

}  // namespace

std::shared_ptr<LevelData> GameData::GetCurrentLevelData(std::int32_t level) {
    const std::int32_t index = IndexOf(level, levelDatas.size(), "levelDatas");
    engine::Log::Info(std::to_string(index));
    levelData = levelDatas[static_cast<std::size_t>(index)];
    return levelData;
}

std::int32_t GameData::GetCurrentLevel(std::int32_t level) const {
    return IndexOf(level, levelDatas.size(), "levelDatas");
}

std::int32_t GameData::GetCurrentHp(std::int32_t level) const {
    if (!levelData) throw std::out_of_range("levelData is not set");
    const std::int32_t index = IndexOf(level, levelData->BossHp.size(), "levelData.BossHp");
    engine::Log::Info("Level->" + std::to_string(index));
    return levelData->BossHp[static_cast<std::size_t>(index)];
}
