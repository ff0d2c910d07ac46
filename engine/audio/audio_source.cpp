#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/log/trace.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {
namespace {

// Asking must not make a mixer: with no audio system nothing can be playing.
AudioMixer* ExistingMixer() {
    World* world = World::CurrentOrNull();
    AudioSystem* system = world ? world->GetSystem<AudioSystem>() : nullptr;
    return system ? &system->Mixer() : nullptr;
}

}  // namespace

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    AudioMixer* mixer = ExistingMixer();
    if (!mixer) return;
    mixer->SetGain(playVoice, volume);
    for (const OneShot& shot : oneShots) mixer->SetGain(shot.id, volume * shot.volumeScale);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    if (AudioMixer* mixer = ExistingMixer()) mixer->SetLoop(playVoice, loop);
}

bool AudioSource::CanPlay(const std::shared_ptr<AudioClip>& candidate) const {
    if (!candidate || !IsActiveAndEnabled()) return false;
    if (candidate->LoadState() == AudioDataLoadState::NotLoaded) candidate->LoadAudioData();
    return candidate->LoadState() == AudioDataLoadState::Loaded;
}

void AudioSource::Play() {
    if (!CanPlay(clip)) return;
    AudioMixer& mixer = World::Current().GetOrAddSystem<AudioSystem>().Mixer();
    mixer.Stop(playVoice);
    playVoice = mixer.Start(clip, volume, loop);
    TraceSound("play", clip.get(), volume, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale) {
    if (!CanPlay(oneShotClip)) return;
    AudioMixer& mixer = World::Current().GetOrAddSystem<AudioSystem>().Mixer();
    std::erase_if(oneShots, [&mixer](const OneShot& shot) { return !mixer.IsPlaying(shot.id); });
    volumeScale = std::max(volumeScale, 0.0f);
    if (const VoiceId id = mixer.Start(oneShotClip, volume * volumeScale, false))
        oneShots.push_back({id, volumeScale});
    TraceSound("oneshot", oneShotClip.get(), volume * volumeScale, false);
}

void AudioSource::Stop() {
    // A source that cannot play has nothing playing: voices end when it is disabled.
    if (!IsActiveAndEnabled()) return;
    StopVoices();
    TraceSound("stop", clip.get(), volume, loop);
}

bool AudioSource::IsPlaying() const {
    const AudioMixer* mixer = ExistingMixer();
    if (!mixer) return false;
    return mixer->IsPlaying(playVoice) ||
           std::any_of(oneShots.begin(), oneShots.end(),
                       [mixer](const OneShot& s) { return mixer->IsPlaying(s.id); });
}

void AudioSource::OnDisabled() {
    StopVoices();
}

void AudioSource::StopVoices() {
    if (AudioMixer* mixer = ExistingMixer()) {
        mixer->Stop(playVoice);
        for (const OneShot& shot : oneShots) mixer->Stop(shot.id);
    }
    playVoice = 0;
    oneShots.clear();
}

void AudioSource::TraceSound(const char* op, const AudioClip* played, float gain, bool looping) const {
    if (!Trace::Enabled()) return;
    Trace::Emit("sound", {{"source", Owner().Name()},
                          {"clip", played ? played->Name() : ""},
                          {"op", op},
                          // Rounded so a volume of 0.8 reads 0.8 rather than its float expansion.
                          {"volume", std::round(static_cast<double>(gain) * 1e6) / 1e6},
                          {"loop", looping}});
}

}  // namespace engine
