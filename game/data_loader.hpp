#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/content_catalog.hpp"
#include "sound/sound_data.hpp"
#include "vocab/game_data.hpp"
#include "vocab/group_data.hpp"
#include "weapons/object_pooler.hpp"

// Everything the game reads from its data folder.
struct GameAssets {
    std::shared_ptr<GameData> gameData;                  // GameData
    std::vector<std::shared_ptr<GroupData>> groupDatas;  // GroupData_<GroupType>; entry i is group type i + 1
    std::shared_ptr<SoundData> effectSoundData;          // SoundData
    std::shared_ptr<SoundData> musicData;                // MusicData
    std::shared_ptr<ObjectPooler> pooler;                // ObjectPooler
};

// The assets, or one line saying which file and field is wrong and how.
struct DataLoadResult {
    std::optional<GameAssets> assets;
    std::string error;
};

// A data file larger than this is refused unread: the shipped ones are a few hundred bytes.
inline constexpr std::size_t kMaxDataFileBytes = 16u << 20;

// Loads the data folder: one JSON object per asset in `<AssetName>.json`, keyed by the asset's field
// names; a file that is a folder, not a regular file or over kMaxDataFileBytes is refused. Enumerations are written by name, other assets by asset name, and materials, sprites, clips
// and templates by the names `content` has registered. Every field and reference is checked.
DataLoadResult LoadGameAssets(const std::filesystem::path& dir, const ContentCatalog& content);

// The same from texts in memory, keyed by asset name ("GameData", "WeaponData_Ak" ...); a missing
// key is a missing file. Messages name the files as "<AssetName>.json".
DataLoadResult LoadGameAssets(const std::map<std::string, std::string, std::less<>>& texts,
                              const ContentCatalog& content);
