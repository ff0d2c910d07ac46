#pragma once

// Preference store keys of the sound controller's switches; each holds 1 for on, 0 for off.
struct PlayerPrefParameter {
    static constexpr const char* SOUND = "sound";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* VIBRATION = "vibration";
};

// Preference store keys of the saved progress.
struct PlayerPrefParam {
    static constexpr const char* GAME_LEVEL = "g_l";
    // Followed by the level number as "g_l" counts it: the level's best time from the first hit to
    // the kill, in milliseconds.
    static constexpr const char* BEST_TIME_PREFIX = "best_ms_";
    // 1 once any level has been won: the first-run hint is not shown again.
    static constexpr const char* WON_ONCE = "won_once";
};
