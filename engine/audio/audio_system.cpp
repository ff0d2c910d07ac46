#include "engine/audio/audio_system.hpp"

#include <string>

#include "engine/audio/sdl_audio_mixer.hpp"
#include "engine/log/log.hpp"

namespace engine {

AudioSystem::AudioSystem(AudioBackend backend) {
    if (backend == AudioBackend::Sdl) {
        std::string error;
        mixer = SdlAudioMixer::Open(error);
        // A missing device never stops the game: say so once and play on in silence.
        if (!error.empty()) Log::Warning("No sound device, playing without sound: " + error);
    }
    if (!mixer) mixer = std::make_unique<AudioMixer>();
}

void AudioSystem::Advance(World&, float dt) {
    mixer->Advance(dt);
}

}  // namespace engine
