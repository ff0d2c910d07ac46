/*
 * Moves the player's progress between memory and the preference store. The constructor loads the
 * level, the level setters clamp it, and saving stores the level a restart should begin at.
 * SaveWon marks the current level as won without moving GameLevel, and ReachedLevel counts one
 * level further while GameLevel stays on the marked one. Best times and the won flag are read from
 * the store on each call.
 */
#include "vocab/player_profile.hpp"

#include <algorithm>

#include "engine/prefs/prefs_store.hpp"
#include "vocab/player_pref_parameter.hpp"

namespace {

// Takes 64 bits so that AddLevel's sum cannot overflow before it is clamped: 2147483646 + 5 comes
// back as 2147483646.
std::int32_t Clamped(std::int64_t level) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(level, 0, PlayerProfile::kMaxGameLevel));
}

}  // namespace

PlayerProfile::PlayerProfile() {
    Load();
}

void PlayerProfile::Load() {
    SetLevel(engine::PrefsStore::Current().Get(PlayerPrefParam::GAME_LEVEL, 0));
}

// Written through to the file at once: a pause or quit may be the last thing the process does.
void PlayerProfile::Save() {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    store.Set(PlayerPrefParam::GAME_LEVEL, ReachedLevel());
    store.Save();
}

void PlayerProfile::SaveWon() {
    // Has to be set before Save, which asks ReachedLevel: with GameLevel at 4, the store gets 5
    // while GameLevel stays 4.
    wonLevel = GameLevel;
    engine::PrefsStore& store = engine::PrefsStore::Current();
    if (store.Get(PlayerPrefParam::WON_ONCE, 0) != 1) store.Set(PlayerPrefParam::WON_ONCE, 1);
    Save();
}

std::string PlayerProfile::BestKey(std::int32_t level) {
    return PlayerPrefParam::BEST_TIME_PREFIX + std::to_string(level);
}

std::optional<std::int32_t> PlayerProfile::BestMs(std::int32_t level) {
    const engine::PrefsStore& store = engine::PrefsStore::Current();
    const std::string key = BestKey(level);
    if (!store.Has(key)) return std::nullopt;
    const std::int32_t ms = store.Get(key);
    if (ms <= 0 || ms > kMaxBestMs) return std::nullopt;
    return ms;
}

bool PlayerProfile::OfferBestMs(std::int32_t level, std::int32_t ms) {
    // Keeps the time within what BestMs accepts. A time of 0 is stored as 1, since a stored 0
    // would read back as no best time.
    ms = std::clamp(ms, 1, kMaxBestMs);
    const std::optional<std::int32_t> kept = BestMs(level);
    // An equal time is not a new best.
    if (kept && *kept <= ms) return false;
    engine::PrefsStore::Current().Set(BestKey(level), ms);
    return true;
}

bool PlayerProfile::HasWonOnce() {
    return engine::PrefsStore::Current().Get(PlayerPrefParam::WON_ONCE, 0) == 1;
}

bool PlayerProfile::IsFirstRun() {
    return !engine::PrefsStore::Current().Has(PlayerPrefParam::GAME_LEVEL) && !HasWonOnce();
}

// A level changed since the win (Continue, or a level picked) is not won yet.
std::int32_t PlayerProfile::ReachedLevel() const {
    // At kMaxGameLevel a win adds nothing, so the result stays within the limit.
    const bool won = wonLevel == GameLevel && GameLevel < kMaxGameLevel;
    return won ? GameLevel + 1 : GameLevel;
}

void PlayerProfile::AddLevel(std::int32_t value) {
    GameLevel = Clamped(std::int64_t{GameLevel} + value);
}

void PlayerProfile::SetLevel(std::int32_t value) {
    GameLevel = Clamped(value);
}
