#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>

#include "vocab/i_profile.hpp"

// The saved progress: the level number, under "g_l" in the preference store, each level's best time
// and whether a level was ever won.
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
    // The best time kept for `level`, in milliseconds; a missing entry, or one no kill could have
    // taken (not above 0, or over kMaxBestMs), is none.
    static std::optional<std::int32_t> BestMs(std::int32_t level);
    // Keeps `ms` as the level's best when it beats the kept one (or there is none); true when it did.
    // Written to the store only: the kill's save writes the file.
    static bool OfferBestMs(std::int32_t level, std::int32_t ms);
    static std::string BestKey(std::int32_t level);
    static constexpr std::int32_t kMaxBestMs = 24 * 3600 * 1000;
    // A level has been won on this machine (the saved key, which a progress reset leaves).
    static bool HasWonOnce();
    // A player who has never been here: no level stored and no level ever won.
    static bool IsFirstRun();

    // What a restart begins at: GameLevel, or the next level once the boss of GameLevel is dead.
    std::int32_t ReachedLevel() const;
    // Both keep the level within 0 to kMaxGameLevel.
    void AddLevel(std::int32_t value);
    void SetLevel(std::int32_t value);

  private:
    std::optional<std::int32_t> wonLevel;
};
