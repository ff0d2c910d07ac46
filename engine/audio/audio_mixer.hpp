#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/audio/audio_clip.hpp"

namespace engine {

using VoiceId = uint64_t;  // 0 is no voice; ids are never reused

// The voices being played, timed by game time on the main thread: whether a voice is still playing
// is decided here, so it reads the same with a sound device, without one and in headless runs. On its
// own this is the null mixer (nothing is heard); a device back end derives from it and hears of every
// change through the hooks below.
//
// At most kMaxVoices play at once. A new voice that finds them all taken ends the oldest one-shot
// (the one started first) and takes its place; voices started by Start are never taken, so when
// every voice is one of those the new voice does not start. Which voice goes depends on the order of
// starts alone, so headless runs stay repeatable.
//
// At most kMaxTakesOfOneSound one-shots of one sound play at once: a newer one ends the oldest of
// them, so a cry repeated ten times a second restarts rather than piles up into a roar.
class AudioMixer {
  public:
    static constexpr int kMaxVoices = 64;
    static constexpr int kMaxTakesOfOneSound = 3;

    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const AudioClip> clip;
        double position = 0;  // in sample frames
        float gain = 1;
        bool loop = false;
        bool oneShot = false;  // may be taken by a newer voice
        // What a one-shot was asked to play: the clip, or the clip whose take `clip` is.
        std::shared_ptr<const AudioClip> sound;
    };

    AudioMixer() = default;
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;
    virtual ~AudioMixer() = default;

    // Plays a loaded clip from its start. A clip with no samples plays nothing and gets no voice (0),
    // nor does a voice that finds no room.
    VoiceId Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop);
    // Plays a loaded clip once, as a voice a newer one may take; `sound` is the clip it is a take
    // of, if any.
    VoiceId StartOneShot(std::shared_ptr<const AudioClip> clip, float gain,
                         std::shared_ptr<const AudioClip> sound = nullptr);
    void Stop(VoiceId id);
    void SetGain(VoiceId id, float gain);
    void SetLoop(VoiceId id, bool loop);
    bool IsPlaying(VoiceId id) const { return Find(id) != nullptr; }
    int VoiceCount() const { return static_cast<int>(voices.size()); }

    // The clip itself or one of its takes, uniformly at random. The draws come from the mixer's own
    // generator, never engine::Random: hearing another take must not change what the game draws next.
    std::shared_ptr<AudioClip> ChooseTake(const std::shared_ptr<AudioClip>& clip);
    // A run seeded the same way hears the same takes (0 until seeded).
    void SeedTakes(uint64_t seed) { takeDraws.seed(seed); }

    // Moves every voice on by `dt` seconds of game time; one that reaches its clip's end without
    // looping ends.
    void Advance(float dt);
    // While paused the device plays nothing; the world moves no voice on meanwhile, as no game time
    // passes, so the sound goes on where it stopped.
    void SetPaused(bool value);
    bool Paused() const { return paused; }

  protected:
    // A voice that reaches its end needs no word: the device plays it out by itself.
    virtual void OnVoiceStarted(const Voice&) {}
    virtual void OnVoiceChanged(const Voice&) {}
    virtual void OnVoiceStopped(VoiceId) {}
    // After the voices moved on by `dt` seconds.
    virtual void OnAdvanced(float /*dt*/) {}
    virtual void OnPausedChanged() {}

  private:
    // `sound` is set for one-shots only.
    VoiceId Add(std::shared_ptr<const AudioClip> clip, float gain, bool loop,
                std::shared_ptr<const AudioClip> sound);
    const Voice* Find(VoiceId id) const;
    Voice* FindMutable(VoiceId id);

    std::vector<Voice> voices;  // by id, which is the order they started in
    VoiceId nextId = 1;
    std::mt19937_64 takeDraws{0};
    bool paused = false;
};

}  // namespace engine
