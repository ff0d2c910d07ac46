#include "game/player_profile.hpp"

#include <algorithm>

#include "engine/prefs/prefs_store.hpp"
#include "vocab/player_pref_parameter.hpp"

namespace {

std::int32_t Clamped(std::int64_t level) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(level, 0, PlayerProfile::kMaxGameLevel));
}

}  // namespace

PlayerProfile::PlayerProfile() { Load(); }

void PlayerProfile::Load() { SetLevel(engine::PrefsStore::Current().Get(PlayerPrefParam::GAME_LEVEL, 0)); }

// Written through to the file at once: a pause or quit may be the last thing the process does.
void PlayerProfile::Save() {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    store.Set(PlayerPrefParam::GAME_LEVEL, ReachedLevel());
    store.Save();
}

void PlayerProfile::SaveWon() {
    wonLevel = GameLevel;
    Save();
}

// A level changed since the win (Continue, or a level picked) is not won yet.
std::int32_t PlayerProfile::ReachedLevel() const {
    const bool won = wonLevel == GameLevel && GameLevel < kMaxGameLevel;
    return won ? GameLevel + 1 : GameLevel;
}

void PlayerProfile::AddLevel(std::int32_t value) { GameLevel = Clamped(std::int64_t{GameLevel} + value); }

void PlayerProfile::SetLevel(std::int32_t value) { GameLevel = Clamped(value); }
