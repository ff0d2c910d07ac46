#pragma once

#include <SDL_audio.h>

#include <atomic>
#include <boost/lockfree/spsc_queue.hpp>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/mix_bus.hpp"

namespace engine {

// The mixer with a sound device: the main thread times the voices (see AudioMixer) and queues each
// change; SDL's audio thread takes the queue at the start of every buffer and mixes (MixBus). The
// audio thread neither allocates nor locks: the queue is lock-free with a fixed capacity, and the
// clips it reads are kept alive here until it has let go.
//
// The device opens on a thread of its own, so the first frame does not wait for it (a driver that
// fails can take a tenth of a second). Voices are timed by game time from the start as in the null
// mixer; what they ask of the device waits in the queue and is heard once it is open.
class SdlAudioMixer final : public AudioMixer {
  public:
    enum class DeviceState { Opening, Open, Silent };

    // Starts opening the default sound device: the driver SDL_AUDIODRIVER names, else SDL's own order
    // (only the sound servers on a machine without a sound card, whose ALSA open prints lines of its
    // own). When that fails the mixer stays silent and one warning says there is no sound: voices are
    // timed as ever, and no device thread wakes to mix what nobody hears (SDL's dummy device would,
    // and closing it waits out two of its buffers).
    static std::unique_ptr<SdlAudioMixer> Open();
    ~SdlAudioMixer() override;

    // Waits for the opening to end.
    DeviceState WaitUntilOpened();
    // The SDL audio driver in use ("pulseaudio", "dummy", "disk" ...); empty until opened.
    std::string DriverName() const;
    // Clips still held for the audio thread.
    int HeldClipCount() const { return static_cast<int>(held.size()); }

  private:
    struct HeldClip {
        VoiceId id;
        uint64_t startCommand;  // sequence number of the voice's start command
        std::shared_ptr<const AudioClip> clip;
    };

    SdlAudioMixer() = default;
    void OpenDevice(const std::string& drivers);  // on the opening thread
    void Settle();
    void OnVoiceStarted(const Voice& voice) override;
    void OnVoiceChanged(const Voice& voice) override;
    void OnVoiceStopped(VoiceId id) override;
    void OnAdvanced(float dt) override;
    void OnPausedChanged() override;
    void Send(const MixCommand& command);
    void SendBacklog();
    void ReleaseClips();

    // Audio thread.
    static void Callback(void* self, Uint8* stream, int length);

    std::thread opening;
    std::atomic<bool> opened{false};  // the opening thread is done with `device` and `problem`
    SDL_AudioDeviceID device = 0;
    std::string problem;  // why the default device did not open
    DeviceState state = DeviceState::Opening;
    boost::lockfree::spsc_queue<MixCommand, boost::lockfree::capacity<1024>> queue;
    std::atomic<uint64_t> consumed{0};  // commands the audio thread has applied
    MixBus bus;                         // the audio thread's, but for Plays

    // Main thread.
    std::vector<MixCommand> backlog;  // what did not fit in the queue, sent first next time
    uint64_t sent = 0;                // commands handed over so far, backlog included
    std::vector<HeldClip> held;
};

}  // namespace engine
