/*
 * Reads and writes each option straight in the current preference store and keeps no copy here.
 */
#include "vocab/game_options.hpp"

#include "engine/prefs/prefs_store.hpp"

namespace {

// The fallback counts only when the key is missing. A stored value other than 1, such as 2, reads
// as off even where the default is on.
bool Read(const char* key, bool fallback) {
    return engine::PrefsStore::Current().Get(key, fallback ? 1 : 0) == 1;
}

// Changes the store's value without calling its Save, the call PlayerProfile::Save uses to write
// the file.
void Write(const char* key, bool on) {
    engine::PrefsStore::Current().Set(key, on ? 1 : 0);
}

}  // namespace

bool GameOptions::PauseOnFocusLoss() {
    return Read(PAUSE_ON_FOCUS_LOSS, true);
}
void GameOptions::SetPauseOnFocusLoss(bool on) {
    Write(PAUSE_ON_FOCUS_LOSS, on);
}
bool GameOptions::SlowMotionFinish() {
    return Read(SLOW_MOTION_FINISH, false);
}
void GameOptions::SetSlowMotionFinish(bool on) {
    Write(SLOW_MOTION_FINISH, on);
}
bool GameOptions::CameraShake() {
    return Read(CAMERA_SHAKE, true);
}
void GameOptions::SetCameraShake(bool on) {
    Write(CAMERA_SHAKE, on);
}
