#pragma once

#include <SDL_audio.h>

#include <array>
#include <atomic>
#include <boost/lockfree/spsc_queue.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_mixer.hpp"

namespace engine {

// The mixer with a sound device: the main thread times the voices (see AudioMixer) and queues each
// change; SDL's audio thread takes the queue at the start of every buffer and mixes the voices into
// stereo float at kAudioSampleRate. The audio thread neither allocates nor locks: the queue is
// lock-free with a fixed capacity, and the clips it reads are kept alive here until it has let go.
class SdlAudioMixer final : public AudioMixer {
  public:
    // Opens the default sound device, or SDL's dummy driver when that fails (as on a machine without
    // a sound card). nullptr when neither opens, with SDL's reason in `error`; `error` also holds the
    // reason the default device failed when the dummy one stands in.
    static std::unique_ptr<SdlAudioMixer> Open(std::string& error);
    ~SdlAudioMixer() override;

    // The SDL audio driver in use ("alsa", "dummy", "disk" ...).
    std::string DriverName() const;
    // Clips still held for the audio thread.
    int HeldClipCount() const { return static_cast<int>(held.size()); }

  private:
    struct Command {
        enum class Kind : uint8_t { Start, Change, Stop } kind = Kind::Start;
        bool loop = false;
        bool oneShot = false;
        uint8_t channels = 0;
        float gain = 0;
        uint32_t frames = 0;
        const float* samples = nullptr;
        VoiceId id = 0;
    };
    struct DeviceVoice {
        const float* samples = nullptr;
        uint32_t frames = 0;
        uint32_t position = 0;
        float gain = 0;
        float targetGain = 0;
        uint8_t channels = 0;
        bool loop = false;
        bool oneShot = false;
    };
    struct HeldClip {
        VoiceId id;
        uint64_t startCommand;  // sequence number of the voice's start command
        std::shared_ptr<const AudioClip> clip;
    };

    SdlAudioMixer() = default;
    void OnVoiceStarted(const Voice& voice) override;
    void OnVoiceChanged(const Voice& voice) override;
    void OnVoiceStopped(VoiceId id) override;
    void OnAdvanced() override;
    void Send(const Command& command);
    void SendBacklog();
    void ReleaseClips();

    // Audio thread.
    static void Callback(void* self, Uint8* stream, int length);
    void Apply(const Command& command);
    int SlotOf(VoiceId id) const;
    int SlotForStart() const;
    void Mix(float* out, int frames);

    SDL_AudioDeviceID device = 0;
    boost::lockfree::spsc_queue<Command, boost::lockfree::capacity<1024>> queue;
    std::atomic<uint64_t> consumed{0};  // commands the audio thread has applied
    // Which voice each device slot plays (0: free); written by the audio thread once it is done
    // reading a slot's clip, read by the main thread to know when a clip may be let go.
    std::array<std::atomic<VoiceId>, kMaxVoices> slotVoice{};
    std::array<DeviceVoice, kMaxVoices> slots{};  // audio thread only

    // Main thread.
    std::vector<Command> backlog;  // what did not fit in the queue, sent first next time
    uint64_t sent = 0;             // commands handed over so far, backlog included
    std::vector<HeldClip> held;
};

}  // namespace engine
