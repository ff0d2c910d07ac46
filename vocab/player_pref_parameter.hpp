#pragma once

// Preference store keys of the sound controller's switches; each holds 1 for on, 0 for off.
struct PlayerPrefParameter {
    static constexpr const char* SOUND = "sound";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* VIBRATION = "vibration";
};

// Preference store key of the saved progress.
struct PlayerPrefParam {
    static constexpr const char* GAME_LEVEL = "g_l";
};
