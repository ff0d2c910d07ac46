/*
 * Plays clips for a scene object by starting voices in the world's mixer and remembering their
 * ids. Play and PlayOneShot both get a loaded clip from TakeToPlay, start it at the current volume
 * and ducking, and write a trace line. The mixer decides when a voice ends, so a stored id may be
 * out of date, and the mixer ignores such ids. The mixer is held weakly: once it is gone, volume,
 * loop and stop calls only update the source's own state.
 */
#include "engine/audio/audio_source.hpp"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.hpp"
#include "engine/log/trace.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {

void AudioSource::SetVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSource::SetDucking(float share) {
    ducking = std::clamp(share, 0.0f, 1.0f);
    ApplyGains();
}

void AudioSource::ApplyGains() {
    const std::shared_ptr<AudioMixer> playing = mixer.lock();
    if (!playing) return;
    // A one-shot started at scale 0.8, with volume 0.5 and ducking 0.5, is set to 0.2. Each gain
    // is worked out anew from the stored factors, so repeated changes do not add up.
    playing->SetGain(playVoice, volume * ducking);
    for (const OneShot& shot : oneShots) playing->SetGain(shot.id, volume * shot.volumeScale * ducking);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    if (const std::shared_ptr<AudioMixer> playing = mixer.lock()) playing->SetLoop(playVoice, loop);
}

AudioMixer& AudioSource::MixerToPlay() {
    // The world is asked only while no live mixer is kept, so later plays skip the lookup.
    if (const std::shared_ptr<AudioMixer> kept = mixer.lock()) return *kept;
    AudioSystem& system = World::Current().GetOrAddSystem<AudioSystem>();
    mixer = system.MixerHandle();
    return system.Mixer();
}

std::shared_ptr<AudioClip> AudioSource::TakeToPlay(const std::shared_ptr<AudioClip>& requested) {
    // Checked before MixerToPlay, so a source that cannot play does not create the audio system.
    if (!requested || !IsActiveAndEnabled()) return nullptr;
    std::shared_ptr<AudioClip> take = MixerToPlay().ChooseTake(requested);
    // Only a take never loaded is read, here on the calling thread. One that Failed is not tried
    // again, so a bad file does not cost a read and a warning at each play.
    if (take->LoadState() == AudioDataLoadState::NotLoaded) take->LoadAudioData();
    return take->LoadState() == AudioDataLoadState::Loaded ? take : nullptr;
}

void AudioSource::Play() {
    const std::shared_ptr<AudioClip> take = TakeToPlay(clip);
    if (!take) return;
    AudioMixer& playing = MixerToPlay();
    // Comes after the take is known to be playable, so a failed load leaves the old voice playing,
    // and before Start, so the old voice's place is free.
    playing.Stop(playVoice);
    // Becomes 0 when the mixer has no room, and later calls with that id do nothing.
    playVoice = playing.Start(take, volume * ducking, loop);
    TraceSound("play", clip.get(), take.get(), volume, loop);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShotClip, float volumeScale, bool loop) {
    const std::shared_ptr<AudioClip> take = TakeToPlay(oneShotClip);
    if (!take) return;
    AudioMixer& playing = MixerToPlay();
    // Voices end in the mixer without word to the source, so finished ids are dropped here to keep
    // the list from growing with each shot.
    std::erase_if(oneShots, [&playing](const OneShot& shot) { return !playing.IsPlaying(shot.id); });
    volumeScale = std::max(volumeScale, 0.0f);
    const float gain = volume * volumeScale;
    // The requested clip goes along as the sound, so different takes of it count towards one
    // limit. An id of 0 means that nothing started, and it is not stored.
    if (const VoiceId id = loop ? playing.Start(take, gain * ducking, true)
                                : playing.StartOneShot(take, gain * ducking, oneShotClip))
        oneShots.push_back({id, volumeScale});
    TraceSound("oneshot", oneShotClip.get(), take.get(), gain, loop);
}

void AudioSource::Stop() {
    // A source that cannot play has nothing playing: voices end when it is disabled.
    if (!IsActiveAndEnabled()) return;
    StopVoices();
    TraceSound("stop", clip.get(), nullptr, volume, loop);
}

bool AudioSource::IsPlaying() const {
    const std::shared_ptr<AudioMixer> playing = mixer.lock();
    if (!playing) return false;
    return playing->IsPlaying(playVoice) ||
           std::any_of(oneShots.begin(), oneShots.end(),
                       [&playing](const OneShot& s) { return playing->IsPlaying(s.id); });
}

void AudioSource::OnDisabled() {
    // Calls StopVoices directly, because Stop returns early for an inactive source and would also
    // write a trace line.
    StopVoices();
}

void AudioSource::StopVoices() {
    if (const std::shared_ptr<AudioMixer> playing = mixer.lock()) {
        playing->Stop(playVoice);
        for (const OneShot& shot : oneShots) playing->Stop(shot.id);
    }
    // The ids are forgotten even when the mixer is already gone, since they mean nothing without
    // it.
    playVoice = 0;
    oneShots.clear();
}

void AudioSource::TraceSound(const char* op, const AudioClip* played, const AudioClip* take, float gain,
                             bool looping) const {
    // Leaves before the JSON is built, so sounds cost next to nothing while tracing is off.
    if (!Trace::Enabled()) return;
    nlohmann::json fields{{"source", Owner().Name()},
                          {"clip", played ? played->Name() : ""},
                          {"op", op},
                          // Rounded so a volume of 0.8 reads 0.8 rather than its float expansion.
                          {"volume", std::round(static_cast<double>(gain) * 1e6) / 1e6},
                          {"loop", looping}};
    // Only a clip with takes says which one was heard; every other line reads as it always has.
    if (take && !played->Takes().empty()) fields["take"] = take->Name();
    Trace::Emit("sound", std::move(fields));
}

}  // namespace engine
