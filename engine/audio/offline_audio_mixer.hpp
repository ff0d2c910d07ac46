#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/audio/audio_mixer.hpp"
#include "engine/audio/mix_bus.hpp"

namespace engine {

// The mixer that renders what a device would play into memory, in game time: each Advance mixes
// the time it moves the voices on by, through the same MixBus as the sound device. For measuring
// the mix (peaks, clipping, loudness) without a device and repeatably.
class OfflineAudioMixer final : public AudioMixer {
  public:
    // Interleaved stereo frames at kAudioSampleRate, from the first Advance on.
    const std::vector<float>& Rendered() const { return rendered; }
    void ClearRendered() { rendered.clear(); }

  private:
    void OnVoiceStarted(const Voice& voice) override;
    void OnVoiceChanged(const Voice& voice) override;
    void OnVoiceStopped(VoiceId id) override;
    void OnAdvanced(float dt) override;

    MixBus bus;
    // The voices the bus may still read, with their clips.
    std::vector<std::pair<VoiceId, std::shared_ptr<const AudioClip>>> held;
    double time = 0;  // game time advanced, in frames
    uint64_t framesRendered = 0;
    std::vector<float> rendered;
};

}  // namespace engine
