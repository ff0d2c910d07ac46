#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

using VoiceId = uint64_t;  // 0 is no voice; ids are never reused

// The voices being played, timed by game time on the main thread: whether a voice is still playing
// is decided here, so it reads the same with a sound device, without one and in headless runs. On its
// own this is the null mixer (nothing is heard); a device back end derives from it and hears of every
// change through the hooks below.
class AudioMixer {
  public:
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in sample frames
        float gain = 1;
        bool loop = false;
    };

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    virtual ~AudioMixer() = default;

    // Plays a loaded clip from its start. A clip with no samples plays nothing and gets no voice (0).
    VoiceId Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
    void Stop(VoiceId id);
    void SetGain(VoiceId id, float gain);
    void SetLoop(VoiceId id, bool loop);
    bool IsPlaying(VoiceId id) const { return Find(id) != nullptr; }
    int VoiceCount() const { return static_cast<int>(voices.size()); }

    // Moves every voice on by `dt` seconds of game time; one that reaches its clip's end without
    // looping ends.
    void Advance(float dt);

  protected:
    // A voice that reaches its end needs no word: the device plays it out by itself.
    virtual void OnVoiceStarted(const Voice&) {}
    virtual void OnVoiceChanged(const Voice&) {}
    virtual void OnVoiceStopped(VoiceId) {}
    virtual void OnAdvanced() {}

  private:
    const Voice* Find(VoiceId id) const;
    Voice* FindMutable(VoiceId id);

    std::vector<Voice> voices;
    VoiceId nextId = 1;
};

}  // namespace engine
