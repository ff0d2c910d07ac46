#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/singleton/singleton.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/ref.hpp"
#include "sound/sound_data.hpp"
#include "vocab/game_enums.hpp"

namespace engine {
class World;
}

// The game's one sound service: effects on one source, music on another, clips looked up by type in
// two tables, and the sound, music and vibration switches, kept in the preference store.
class SoundController : public Tallfern::Core::Runtime::Singleton::Singleton<SoundController> {
  public:
    static constexpr Tallfern::Core::Runtime::Singleton::SingletonAttribute singletonAttribute{
        "SoundController", true};

    // Its enabled flag follows the sound switch.
    engine::Ref<engine::AudioSource> soundSource;
    // Its enabled flag follows the music switch.
    engine::Ref<engine::AudioSource> musicSource;
    std::shared_ptr<SoundData> musicData;

  private:
    std::shared_ptr<SoundData> effectSoundData;

  public:
    // Authored; nothing reads it.
    float waitToChangeMusic = 0;

  private:
    bool isSoundOn = true;
    bool isMusicOn = true;
    bool isVibrationOn = true;

  public:
    const std::shared_ptr<SoundData>& EffectSoundData() const { return effectSoundData; }
    void EffectSoundData(std::shared_ptr<SoundData> value) { effectSoundData = std::move(value); }

    // Writing one saves it at once.
    bool IsSoundOn() const { return isSoundOn; }
    void IsSoundOn(bool value);
    bool IsMusicOn() const { return isMusicOn; }
    void IsMusicOn(bool value);
    bool IsVibrationOn() const { return isVibrationOn; }
    void IsVibrationOn(bool value);

    // Reads the saved switches (1 is on, anything else off, a missing key on) and enables the
    // sources to match; writes nothing back.
    void Init() override;

    void SetSoundOn(bool isOn);
    // Switching music on also stops the music source: it stays silent until the next request.
    void SetMusicOn(bool isOn);
    void SetVibrationOn(bool isOn);
    // A short rumble where the device has a rumble motor, while the vibration switch is on.
    void Vibrate();

    // The only effect request that honours the sound switch; the others look at the source alone.
    // With `loop` the one-shot plays on until StopSound; the flag also stays on the source for what
    // follows.
    void PlayOneShot(SoundType soundType, float volumeScale, bool loop);
    // Plays and, after 0.8 s, fades the whole effects source out at 0.35 per second.
    void PlayOneShotEffect(SoundType soundType, float volumeScale);
    // One of the types at random.
    void PlayOneShot(const std::vector<SoundType>& soundTypes);
    void PlayOneShot(float volumeScale, const std::vector<SoundType>& soundTypes);
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& sound, float volumeScale);
    // Ends every sound on the effects source, the looping weapon sounds included.
    void StopSound();

    // Plays a one-off track, then calls `finishedAction`; without one, the music that was assigned
    // before comes back (at 0.3, looping) when there was any.
    void PlayMusic(SoundType soundType, std::function<void()> finishedAction);
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip, std::function<void()> finishedAction);
    // Stops the music, its fades and every routine of the controller.
    void StopMusic();
    // Fades the current music out, then the clip in at `volume`. It always loops: `isLoop` is
    // not passed on.
    void ChangeBackgroundMusic(SoundType soundType, float volume, bool isLoop);
    void ChangeBackgroundMusic(const std::shared_ptr<engine::AudioClip>& audio, float volume, bool isLoop);

    // The background track is the music table's None, looping at this volume.
    static constexpr float kBackgroundMusicVolume = 0.5f;
    // Starts the background track from its start at once, with no fade: for a player who switches
    // music back on (SetMusicOn leaves the source silent), whether or not it ever played before.
    void RestartBackgroundMusic();

  private:
    engine::Routine IeSoundEffect();
    // No operation starts it.
    engine::Routine IPlaySound(SoundInfor soundInfor);
    engine::Routine WaitToFinishMusic(std::function<void()> finishedAction);
    engine::Routine WaitToPlaySound(std::shared_ptr<engine::AudioClip> audioClip, float volume, bool isLoop);
};

// Registers the template "SoundController": the controller with the effects source "soundSource"
// and the music source "musicSource" as children, and the two tables. The singleton makes its
// instance from it when a scene has none.
void RegisterSoundControllerTemplate(engine::World& world, std::shared_ptr<SoundData> effectSoundData,
                                     std::shared_ptr<SoundData> musicData);
