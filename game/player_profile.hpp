#pragma once

#include <cstdint>
#include <limits>
#include <optional>

#include "vocab/i_profile.hpp"

// The saved progress: the level number, under "g_l" in the preference store.
class PlayerProfile : public IProfile {
  public:
    // The level is never below 0 (the health lookup takes it modulo a list length) nor above this,
    // so the label that counts levels from 1 still holds it.
    static constexpr std::int32_t kMaxGameLevel = std::numeric_limits<std::int32_t>::max() - 1;

    std::int32_t GameLevel = 0;
    // Kept in memory only.
    std::int32_t Gold = 0;

    // Loads.
    PlayerProfile();

    // GameLevel from "g_l", 0 when absent; a stored value out of range is clamped.
    void Load() override;
    // Writes the reached level to "g_l" and the store's file.
    void Save() override;
    // The boss of GameLevel is dead: the next level is reached, and saved at once so that a crash or
    // a kill before Continue keeps it.
    void SaveWon();
    // What a restart begins at: GameLevel, or the next level once the boss of GameLevel is dead.
    std::int32_t ReachedLevel() const;
    // Both keep the level within 0 to kMaxGameLevel.
    void AddLevel(std::int32_t value);
    void SetLevel(std::int32_t value);

  private:
    std::optional<std::int32_t> wonLevel;
};
