/*
 * Looks a clip up with find, so asking for a missing type never adds an empty entry to the table.
 */
#include "sound/sound_data.hpp"

#include <string>

#include "engine/log/log.hpp"

std::shared_ptr<engine::AudioClip> SoundData::GetSound(SoundType soundType) const {
    if (const auto entry = soundCollection.find(soundType); entry != soundCollection.end())
        return entry->second;
    engine::Log::Error("SoundCollection does not have " + std::string(EnumName(soundType)));
    return nullptr;
}
