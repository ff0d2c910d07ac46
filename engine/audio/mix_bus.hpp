#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/limiter.hpp"

namespace engine {

// A change to the voices, as the main thread tells the device of it.
struct MixCommand {
    enum class Kind : uint8_t { Start, Change, Stop } kind = Kind::Start;
    bool loop = false;
    bool oneShot = false;
    uint8_t channels = 0;
    float gain = 0;
    uint32_t frames = 0;
    const PcmSample* samples = nullptr;
    VoiceId id = 0;

    static MixCommand Started(const AudioMixer::Voice& voice);
    static MixCommand Changed(const AudioMixer::Voice& voice);
    static MixCommand Stopped(VoiceId id);
};

// The mix as the device makes it: the voices in kMaxVoices slots, changed by commands, summed into
// stereo float at kAudioSampleRate and put through the master limiter. It neither allocates nor
// locks, so an audio thread may run Apply and Mix while another asks Plays. The clips whose samples
// the voices read must outlive them: whoever sends a start keeps its clip until Plays says no.
class MixBus {
  public:
    static constexpr int kChannels = 2;

    void Apply(const MixCommand& command);
    // Fills `frames` interleaved stereo frames. Gain changes and stops ramp over the call, so they
    // do not click.
    void Mix(float* out, int frames);
    // Whether a slot still reads the voice's clip; from any thread.
    bool Plays(VoiceId id) const;

  private:
    struct Slot {
        const PcmSample* samples = nullptr;
        uint32_t frames = 0;
        uint32_t position = 0;
        float gain = 0;
        float targetGain = 0;
        uint8_t channels = 0;
        bool loop = false;
        bool oneShot = false;
        bool stopping = false;  // fading out over this call, then free
    };

    int SlotOf(VoiceId id) const;
    int SlotForStart() const;

    // Which voice each slot plays (0: free); written once a slot is done reading its clip.
    std::array<std::atomic<VoiceId>, AudioMixer::kMaxVoices> slotVoice{};
    std::array<Slot, AudioMixer::kMaxVoices> slots{};
    Limiter limiter;
};

}  // namespace engine
