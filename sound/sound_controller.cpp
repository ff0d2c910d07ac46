/*
 * Plays sound effects and music through two audio sources and keeps the player's switches in the
 * preference store. Init reads the switches and enables the sources to match, and the play
 * requests then check those enabled flags. Effects share one source and its volume, so requests
 * and fades act on each other. Music changes run over several frames: a routine waits for a clip
 * to load or a track to end, then tweens on the music source fade and swap the clips.
 */
#include "sound/sound_controller.hpp"

#include "core/utils/wait_utils.hpp"
#include "engine/input/haptics.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tween.hpp"
#include "vocab/player_pref_parameter.hpp"

using Tallfern::Core::Runtime::Utils::WaitUtils;

namespace {

bool ReadSwitch(const char* key) {
    return engine::PrefsStore::Current().Get(key, 1) == 1;
}

// Saved at once, so a switch survives the game being killed.
void WriteSwitch(const char* key, bool on) {
    engine::PrefsStore& store = engine::PrefsStore::Current();
    store.Set(key, on ? 1 : 0);
    store.Save();
}

// The tween runs on after this function returns, so its callbacks hold a Ref by value rather than
// the parameter. The source is also passed as the tween's target, by which StopMusic and
// RestartBackgroundMusic kill the fades.
engine::Tween FadeVolume(engine::AudioSource& source, float end, float duration) {
    engine::Ref<engine::AudioSource> ref(&source);
    return engine::Tweens::Float(
        source, [ref] { return ref->Volume(); }, [ref](float v) { ref->SetVolume(v); }, end, duration);
}

}  // namespace

void SoundController::IsSoundOn(bool value) {
    isSoundOn = value;
    WriteSwitch(PlayerPrefParameter::SOUND, value);
}

void SoundController::IsMusicOn(bool value) {
    isMusicOn = value;
    WriteSwitch(PlayerPrefParameter::MUSIC, value);
}

void SoundController::IsVibrationOn(bool value) {
    isVibrationOn = value;
    WriteSwitch(PlayerPrefParameter::VIBRATION, value);
}

// Assigns the fields directly, because the setters would write the values back. Both sources must
// already be set.
void SoundController::Init() {
    isSoundOn = ReadSwitch(PlayerPrefParameter::SOUND);
    isMusicOn = ReadSwitch(PlayerPrefParameter::MUSIC);
    isVibrationOn = ReadSwitch(PlayerPrefParameter::VIBRATION);
    soundSource->SetEnabled(isSoundOn);
    musicSource->SetEnabled(isMusicOn);
}

void SoundController::SetSoundOn(bool isOn) {
    IsSoundOn(isOn);
    soundSource->SetEnabled(isOn);
}

void SoundController::SetMusicOn(bool isOn) {
    IsMusicOn(isOn);
    musicSource->SetEnabled(isOn);
    if (isOn) musicSource->Stop();
}

void SoundController::SetVibrationOn(bool isOn) {
    IsVibrationOn(isOn);
}

void SoundController::Vibrate() {
    if (isVibrationOn) engine::Haptics::Rumble(0.5f, 100);
}

void SoundController::PlayOneShot(SoundType soundType, float volumeScale, bool loop) {
    // The flag and the source can differ, since IsSoundOn(bool) changes the flag without touching
    // the source.
    if (!soundSource->Enabled() || !isSoundOn) return;
    const auto clip = effectSoundData->GetSound(soundType);
    if (!clip) return;
    soundSource->SetVolume(volumeScale);
    // A held weapon's sound lasts the press: it loops until StopSound, whatever the loop flag is
    // set to by the sounds played over it.
    soundSource->PlayOneShot(clip, volumeScale, loop);
    soundSource->SetLoop(loop);
}

void SoundController::PlayOneShotEffect(SoundType soundType, float volumeScale) {
    if (!soundSource->Enabled()) return;
    const auto clip = effectSoundData->GetSound(soundType);
    if (!clip) return;
    // Sets the shared source's volume anew, since an earlier fade by IeSoundEffect may have left
    // it at 0.
    soundSource->SetVolume(volumeScale);
    StartRoutine(IeSoundEffect());
    soundSource->PlayOneShot(clip, volumeScale);
}

// The step is scaled by frame time, so the fade's speed does not depend on the frame rate. From
// 0.7 it takes about 2 s, ending about 2.8 s after the request. Each step reads the current
// volume, so a volume set meanwhile by another request is where the fade goes on from.
engine::Routine SoundController::IeSoundEffect() {
    co_await WaitUtils::Wait0p8Sec;
    while (soundSource->Volume() > 0) {
        soundSource->SetVolume(soundSource->Volume() - 0.35f * engine::Time::DeltaTime());
        co_await WaitUtils::WaitForFrame;
    }
}

void SoundController::PlayOneShot(const std::vector<SoundType>& soundTypes) {
    PlayOneShot(1.0f, soundTypes);
}

void SoundController::PlayOneShot(float volumeScale, const std::vector<SoundType>& soundTypes) {
    if (!soundSource->Enabled() || soundTypes.empty()) return;
    // A type listed twice takes two places in the draw. If the chosen type has no clip, nothing
    // plays and no second draw is made.
    const SoundType chosen = soundTypes[engine::Random::Range(0, static_cast<int>(soundTypes.size()))];
    const auto clip = effectSoundData->GetSound(chosen);
    if (!clip) return;
    soundSource->SetVolume(volumeScale);
    soundSource->PlayOneShot(clip, volumeScale);
}

void SoundController::PlayOneShot(const std::shared_ptr<engine::AudioClip>& sound, float volumeScale) {
    if (!soundSource->Enabled() || !sound) return;
    soundSource->SetVolume(volumeScale);
    soundSource->PlayOneShot(sound, volumeScale);
}

void SoundController::StopSound() {
    if (soundSource->Enabled()) soundSource->Stop();
}

engine::Routine SoundController::IPlaySound(SoundInfor soundInfor) {
    co_await engine::WaitForSeconds{soundInfor.timedelay};
    soundSource->PlayOneShot(soundInfor.audioClip, 1.0f);
}

void SoundController::PlayMusic(SoundType soundType, std::function<void()> finishedAction) {
    if (!musicSource->Enabled()) return;
    PlayMusic(musicData->GetSound(soundType), std::move(finishedAction));
}

void SoundController::PlayMusic(const std::shared_ptr<engine::AudioClip>& clip,
                                std::function<void()> finishedAction) {
    if (!musicSource->Enabled() || !clip) return;
    // Read before SetClip replaces it, so the default action can bring this track back; if there
    // was none, ChangeBackgroundMusic returns on the null clip.
    std::shared_ptr<engine::AudioClip> previous = musicSource->Clip();
    musicSource->SetClip(clip);
    // WaitToFinishMusic waits for the source to stop playing, which a looping track would not do
    // by itself.
    musicSource->SetLoop(false);
    musicSource->Play();
    if (!finishedAction) {
        finishedAction = [this, previous] { ChangeBackgroundMusic(previous, 0.3f, false); };
    }
    StartRoutine(WaitToFinishMusic(std::move(finishedAction)));
}

// Runs the action once the source is no longer playing, whether the track ended or was stopped, as
// SetMusicOn(true) does. StopMusic ends this routine as well, so no action follows there.
engine::Routine SoundController::WaitToFinishMusic(std::function<void()> finishedAction) {
    // Named, not a temporary: GCC 12 destroys a temporary awaitable with a heap-held functor twice.
    const engine::WaitUntil finished{[source = musicSource] { return !source->IsPlaying(); }};
    co_await finished;
    if (finishedAction) finishedAction();
}

void SoundController::StopMusic() {
    if (!musicSource->Enabled()) return;
    // A fade-out left running would start its clip on completion. The routines go too, as those
    // waiting for a load or a track's end could bring music back; an effects fade in IeSoundEffect
    // ends with them, leaving the volume where it was.
    engine::Tweens::Kill(*musicSource);
    musicSource->Stop();
    StopAllRoutines();
}

void SoundController::ChangeBackgroundMusic(SoundType soundType, float volume, bool isLoop) {
    if (!musicSource->Enabled()) return;
    ChangeBackgroundMusic(musicData->GetSound(soundType), volume, isLoop);
}

void SoundController::ChangeBackgroundMusic(const std::shared_ptr<engine::AudioClip>& audio, float volume,
                                            bool /*isLoop*/) {
    if (!musicSource->Enabled() || !audio) return;
    const auto state = audio->LoadState();
    if (state == engine::AudioDataLoadState::NotLoaded || state == engine::AudioDataLoadState::Failed)
        audio->LoadAudioData();
    StartRoutine(WaitToPlaySound(audio, volume, true));
}

void SoundController::RestartBackgroundMusic() {
    if (!musicSource->Enabled()) return;
    // Looked up before anything is changed, so a missing clip leaves the current music as it is.
    const auto clip = musicData->GetSound(SoundType::None);
    if (!clip) return;
    // A fade still under way would start the track a second time when it completes.
    engine::Tweens::Kill(*musicSource);
    musicSource->SetClip(clip);
    musicSource->SetLoop(true);
    musicSource->SetVolume(kBackgroundMusicVolume);
    musicSource->Play();
}

// Waits for the load first, so the current music goes on until the new clip is ready. The volume
// then moves to 0.1 in 1 s, the clip is swapped at that low point, and the volume moves to
// `volume` in another second: with 0.3, the change is complete about 2 s after loading.
engine::Routine SoundController::WaitToPlaySound(std::shared_ptr<engine::AudioClip> audioClip, float volume,
                                                 bool isLoop) {
    if (audioClip->LoadState() != engine::AudioDataLoadState::Loaded) {
        const engine::WaitUntil loaded{
            [audioClip] { return audioClip->LoadState() == engine::AudioDataLoadState::Loaded; }};
        co_await loaded;
    }
    musicSource->SetLoop(isLoop);
    // The routine ends while the fade is still running, so the callback holds its own copies of
    // the source reference, clip and volume.
    FadeVolume(*musicSource, 0.1f, 1.0f).OnComplete([source = musicSource, audioClip, volume] {
        source->SetClip(audioClip);
        source->Play();
        FadeVolume(*source, volume, 1.0f);
    });
}

void RegisterSoundControllerTemplate(engine::World& world, std::shared_ptr<SoundData> effectSoundData,
                                     std::shared_ptr<SoundData> musicData) {
    world.RegisterTemplate(
        "SoundController",
        [effectSoundData = std::move(effectSoundData),
         musicData = std::move(musicData)](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& root = w.CreateObject("SoundController");
            engine::SceneObject& effects = w.CreateObject("soundSource", &root.GetTransform());
            engine::SceneObject& music = w.CreateObject("musicSource", &root.GetTransform());
            auto& controller = root.AddComponent<SoundController>();
            controller.soundSource =
                engine::Ref<engine::AudioSource>(&effects.AddComponent<engine::AudioSource>());
            controller.musicSource =
                engine::Ref<engine::AudioSource>(&music.AddComponent<engine::AudioSource>());
            // Copied rather than moved out of the captures, so the template can be built again and
            // its controllers share the same tables.
            controller.EffectSoundData(effectSoundData);
            controller.musicData = musicData;
            return root;
        });
}
