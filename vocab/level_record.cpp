/*
 * Collects one level's shots, hits and times, then turns them into stars and milliseconds. Shot,
 * Hit and Kill feed the record until the first kill freezes it. Hit and Kill need times from the
 * same clock, because Seconds subtracts one from the other.
 */
#include "vocab/level_record.hpp"

#include <algorithm>
#include <cmath>

namespace {

// The enum value is the index, so None has slot 0; a value past the table gives null and the
// callers count nothing.
LevelRecord::Tally* Of(LevelRecord::Tallies& tallies, WeaponType weapon) {
    const auto i = static_cast<std::size_t>(weapon);
    return i < tallies.size() ? &tallies[i] : nullptr;
}

}  // namespace

void LevelRecord::Shot(WeaponType weapon) {
    if (Killed()) return;
    if (Tally* t = Of(tallies, weapon)) ++t->shots;
}

void LevelRecord::Hit(WeaponType weapon, double now) {
    if (Killed()) return;
    if (!firstHitAt) firstHitAt = now;
    if (Tally* t = Of(tallies, weapon)) ++t->hits;
}

void LevelRecord::Kill(double now) {
    if (Killed()) return;
    // A kill with no hit recorded before it (a blow from outside the weapons) took no time.
    if (!firstHitAt) firstHitAt = now;
    killedAt = now;
}

std::optional<double> LevelRecord::Seconds() const {
    if (!killedAt) return std::nullopt;
    // Kill fills in firstHitAt before killedAt, so it is set whenever this line is reached.
    return std::max(0.0, *killedAt - *firstHitAt);
}

std::int32_t StarsFor(double seconds, double parSeconds) {
    // With a par of 30 seconds, 30 gives three stars, 60 gives two and 60.1 gives one.
    if (seconds <= parSeconds) return 3;
    if (seconds <= 2 * parSeconds) return 2;
    return 1;
}

std::int32_t LevelResult::Ms() const {
    // The cap of 1e6 seconds limits the result to 1000000000, which fits 32 bits; 12.3456 seconds
    // becomes 12346.
    return static_cast<std::int32_t>(std::lround(std::min(seconds, 1e6) * 1000.0));
}

std::int32_t LevelResult::BestMs() const {
    return previousBestMs ? std::min(*previousBestMs, Ms()) : Ms();
}
