#pragma once

#include <cstdint>

#include "game/i_profile.hpp"

// The saved progress: the level number, under "g_l" in the preference store.
class PlayerProfile : public IProfile {
  public:
    std::int32_t GameLevel = 0;
    // Kept in memory only.
    std::int32_t Gold = 0;

    // Loads.
    PlayerProfile();

    // GameLevel from "g_l", 0 when absent.
    void Load() override;
    // Writes GameLevel to "g_l"; does not ask the store to write its file.
    void Save() override;
    void AddLevel(std::int32_t value);
    void SetLevel(std::int32_t value);
};
