#pragma once

// The player's options beyond the sound switches, each saved in the preference store under its key
// as 1 (on) or 0 (off); a missing key reads as the option's default. Read where they act, every
// time, so a change in the settings panel takes effect at once.
struct GameOptions {
    static constexpr const char* PAUSE_ON_FOCUS_LOSS = "pause_focus";  // default on
    static constexpr const char* SLOW_MOTION_FINISH = "slow_finish";   // default off
    static constexpr const char* CAMERA_SHAKE = "shake";               // default on

    static bool PauseOnFocusLoss();
    static void SetPauseOnFocusLoss(bool on);
    // The killing hit plays at a lower time scale for about a second. Off by default, so every timing
    // of the game holds as designed unless the player asks for it.
    static bool SlowMotionFinish();
    static void SetSlowMotionFinish(bool on);
    // A small shake of the camera on heavy hits (rocket, melon).
    static bool CameraShake();
    static void SetCameraShake(bool on);
};
