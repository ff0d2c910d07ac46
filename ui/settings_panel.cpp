#include "ui/settings_panel.hpp"

#include "engine/prefs/prefs_store.hpp"
#include "game/game_controller.hpp"
#include "game/input_controller.hpp"
#include "sound/sound_controller.hpp"
#include "vocab/game_options.hpp"

void SettingsToggle::OnClick() {
    write(!read());
    Refresh();
}

void SettingsToggle::Refresh() {
    shownOn = read();
    track->SetColor(shownOn ? kOnColor : kOffColor);
    // Both states are offsets from the same middle point: a travel of 20 puts the knob at 20 or
    // -20.
    knob->GetRectTransform().SetAnchoredPosition({shownOn ? knobTravel : -knobTravel, 0});
}

namespace {

// Dereferenced without a check: the sound controller must exist before a sound switch is read or
// written.
SoundController& Sound() {
    return *SoundController::Instance();
}

// The game's options are only set in the store; the sound controller saves its own switches.
template <void (*Set)(bool)>
void SetAndSave(bool on) {
    // The setter is a template argument, so each option gets its own plain function that fits the
    // table's write pointer.
    Set(on);
    engine::PrefsStore::Current().Save();
}

// Switched on, the music source is left silent until the next music request; the player wants the
// track back, so the panel makes that request.
void SetMusicAndRestart(bool on) {
    Sound().SetMusicOn(on);
    if (on) Sound().RestartBackgroundMusic();
}

}  // namespace

const std::vector<SettingsPanel::Option>& SettingsPanel::Options() {
    static const std::vector<Option> options = {
        {"ToggleSound", "SOUND", [] { return Sound().IsSoundOn(); }, [](bool on) { Sound().SetSoundOn(on); }},
        {"ToggleMusic", "MUSIC", [] { return Sound().IsMusicOn(); }, &SetMusicAndRestart},
        {"ToggleVibration", "VIBRATION", [] { return Sound().IsVibrationOn(); },
         [](bool on) { Sound().SetVibrationOn(on); }},
        {"TogglePauseOnFocusLoss", "AUTO PAUSE", &GameOptions::PauseOnFocusLoss,
         &SetAndSave<&GameOptions::SetPauseOnFocusLoss>},
        {"ToggleSlowMotion", "SLOW-MO FINISH", &GameOptions::SlowMotionFinish,
         &SetAndSave<&GameOptions::SetSlowMotionFinish>},
        {"ToggleCameraShake", "CAMERA SHAKE", &GameOptions::CameraShake,
         &SetAndSave<&GameOptions::SetCameraShake>},
    };
    return options;
}

void SettingsPanel::Open() {
    for (const engine::Ref<SettingsToggle>& toggle : toggles) toggle->Refresh();
    // A finger already firing (the gear pressed with another) stops: the panel hides the arena.
    if (GameController* hub = GameController::Instance())
        if (InputController* input = hub->inputController.Get()) input->LetGo();
    Show();
}

void SettingsPanel::Close() {
    Hide();
}
