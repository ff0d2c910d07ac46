#pragma once

#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_mixer.hpp"
#include "engine/scene/component.hpp"

namespace engine {

// Plays clips: one at a time through Play, any number of overlapping one-shots besides. A source
// that is disabled, or whose object is inactive, makes no sound; disabling it stops what it plays.
// Volume and loop flag reach the voices already playing at once.
class AudioSource final : public Component {
  public:
    AudioSource() = default;
    // Instantiate copies the settings, not what is playing.
    AudioSource(const AudioSource& other)
        : Component(other), clip(other.clip), volume(other.volume), loop(other.loop) {}

    const std::shared_ptr<AudioClip>& Clip() const { return clip; }
    void SetClip(std::shared_ptr<AudioClip> value) { clip = std::move(value); }
    float Volume() const { return volume; }
    // Clamped to [0, 1].
    void SetVolume(float value);
    // A share of the volume that everything the source plays is heard at, in [0, 1], for a moment
    // another sound must be heard over it. Volume, its fades and the trace never see it.
    float Ducking() const { return ducking; }
    void SetDucking(float share);
    // Governs Play only: a one-shot loops only when asked as it starts.
    bool Loop() const { return loop; }
    void SetLoop(bool value);

    // Plays the assigned clip from its start, replacing what Play played before; loads the clip
    // first if it was never loaded. A clip with takes plays one of them (AudioClip::AddTake).
    void Play();
    // Plays `oneShotClip` (or one of its takes) once at volume x volumeScale, over whatever else is
    // playing; looped, it plays on until the source stops, and no newer voice takes its place.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale = 1, bool loop = false);
    // Ends every voice of the source, one-shots included.
    void Stop();
    bool IsPlaying() const;

    void OnDisabled() override;

  private:
    struct OneShot {
        VoiceId id;
        float volumeScale;
    };
    // The take of `requested` to play, loaded; null when the source cannot play or the take does not load.
    std::shared_ptr<AudioClip> TakeToPlay(const std::shared_ptr<AudioClip>& requested);
    // Every voice's gain to the volume and ducking of now.
    void ApplyGains();
    // The world's mixer, made if need be; kept from the first play on.
    AudioMixer& MixerToPlay();
    void StopVoices();
    void TraceSound(const char* op, const AudioClip* played, const AudioClip* take, float gain,
                    bool looping) const;

    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float ducking = 1;
    bool loop = false;
    // Only a source that has played has voices, and those are in this mixer.
    std::weak_ptr<AudioMixer> mixer;
    VoiceId playVoice = 0;
    std::vector<OneShot> oneShots;
};

}  // namespace engine
