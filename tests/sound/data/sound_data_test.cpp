/*
 * Looks sounds up in a small table: a clip and a null entry both come back silently, while a
 * missing entry also gives null but logs one error.
 */
#include "sound/sound_data.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log/log.hpp"

namespace {

TEST(SoundData, GetSoundTellsAMissingEntryFromAnEmptyOne) {
    SoundData table;
    const auto boss = engine::AudioClip::FromSamples("BossLa", {0.5f}, 1);
    table.soundCollection = {{SoundType::BossLa, boss}, {SoundType::Ak, nullptr}};
    engine::LogCapture log;

    EXPECT_EQ(table.GetSound(SoundType::BossLa), boss);
    EXPECT_EQ(table.GetSound(SoundType::Ak), nullptr);  // present, no clip: not an error
    EXPECT_TRUE(log.Lines().empty());

    // Comes after the silent lookups, since its error stays in the captured log.
    EXPECT_EQ(table.GetSound(SoundType::CapRang), nullptr);
    EXPECT_EQ(log.Messages(engine::LogLevel::Error),
              std::vector<std::string>{"SoundCollection does not have CapRang"});
}

}  // namespace
