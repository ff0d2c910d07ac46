#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "vocab/game_enums.hpp"

// What one level's fight comes to, for the result card: rounds let off and hits landed by weapon,
// and the game time from the first hit to the killing blow.
class LevelRecord {
  public:
    struct Tally {
        std::int32_t shots = 0;
        std::int32_t hits = 0;
    };
    using Tallies = std::array<Tally, EnumCount<WeaponType>()>;

    // Clears everything: a new level starts.
    void Start() { *this = {}; }
    // Both count only until the kill.
    void Shot(WeaponType weapon);
    void Hit(WeaponType weapon, double now);
    // The first kill of the level ends the record; a later one changes nothing.
    void Kill(double now);

    bool Killed() const { return killedAt.has_value(); }
    // From the first hit to the kill; none before the kill.
    std::optional<double> Seconds() const;
    const Tallies& ByWeapon() const { return tallies; }

  private:
    Tallies tallies{};
    std::optional<double> firstHitAt;
    std::optional<double> killedAt;
};

// One to three stars for a kill in `seconds` against the level's par: three at or under par, two
// within twice the par, one otherwise.
std::int32_t StarsFor(double seconds, double parSeconds);

// The figures the result card shows.
struct LevelResult {
    double seconds = 0;
    double parSeconds = 0;
    std::int32_t stars = 1;
    // The best time kept for the level before this kill, in milliseconds; none when there was none.
    std::optional<std::int32_t> previousBestMs;
    bool newBest = false;
    LevelRecord::Tallies byWeapon{};

    // The best time now, this kill counted.
    std::int32_t BestMs() const;
    std::int32_t Ms() const;
};
