#include "engine/audio/audio_system.hpp"

#include "engine/audio/sdl_audio_mixer.hpp"

namespace engine {

AudioSystem::AudioSystem(AudioBackend backend, uint64_t takeSeed) {
    // A missing device never stops the game: the SDL mixer says so once and plays on in silence.
    if (backend == AudioBackend::Sdl)
        mixer = SdlAudioMixer::Open();
    else
        mixer = std::make_unique<AudioMixer>();
    mixer->SeedTakes(takeSeed);
}

void AudioSystem::Advance(World&, float dt) {
    mixer->Advance(dt);
}

void AudioSystem::OnApplicationPause(World&, bool paused) {
    mixer->SetPaused(paused);
}

}  // namespace engine
