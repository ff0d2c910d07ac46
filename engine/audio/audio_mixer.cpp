/*
 * Keeps the list of playing voices and decides when each starts, is replaced and ends. Both start
 * methods go through Add, which makes room by calling Stop and then appends the voice under the
 * next id. Ids only grow and erasing keeps the order, so the list stays sorted by id; Find's
 * binary search and the choice of the oldest voice both depend on that. Changes are made to the
 * list first and then passed to the hooks.
 */
#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    return Add(std::move(clip), gain, loop, nullptr);
}

VoiceId AudioMixer::StartOneShot(std::shared_ptr<const AudioClip> clip, float gain,
                                 std::shared_ptr<const AudioClip> sound) {
    // Must come before the move of `clip` below, or the sound would be null and the voice would
    // not count as a one-shot.
    if (!sound) sound = clip;
    return Add(std::move(clip), gain, false, std::move(sound));
}

VoiceId AudioMixer::Add(std::shared_ptr<const AudioClip> clip, float gain, bool loop,
                        std::shared_ptr<const AudioClip> sound) {
    // An empty clip must not get in: a looping one would make Advance take a remainder by a length
    // of 0.
    if (!clip || clip->LoadState() != AudioDataLoadState::Loaded || clip->SampleFrames() == 0) return 0;
    if (sound) {
        const auto same = [&sound](const Voice& v) { return v.sound == sound; };
        // The first match is the oldest. A fourth one-shot of a sound stops the first of three,
        // which also frees a place before the kMaxVoices check.
        if (std::count_if(voices.begin(), voices.end(), same) >= kMaxTakesOfOneSound)
            Stop(std::find_if(voices.begin(), voices.end(), same)->id);
    }
    if (voices.size() >= kMaxVoices) {
        auto oldest = std::find_if(voices.begin(), voices.end(), [](const Voice& v) { return v.oneShot; });
        if (oldest == voices.end()) return 0;
        Stop(oldest->id);
    }
    // Read before `sound` is moved into the voice.
    const bool oneShot = sound != nullptr;
    voices.push_back({nextId++, std::move(clip), 0.0, std::max(gain, 0.0f), loop, oneShot, std::move(sound)});
    OnVoiceStarted(voices.back());
    return voices.back().id;
}

std::shared_ptr<AudioClip> AudioMixer::ChooseTake(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->Takes().empty()) return clip;
    // Scaled by hand rather than with a std distribution, so a seed picks the same takes whatever the
    // standard library (the engine's output itself is fixed by the standard).
    const uint64_t choices = clip->Takes().size() + 1;
    // Scales the top 32 bits of a draw to 0 up to choices - 1. With three takes there are 4
    // choices, and a draw of half the range gives 2, which is Takes()[1].
    const auto pick = static_cast<size_t>(((takeDraws() >> 32) * choices) >> 32);
    return pick == 0 ? clip : clip->Takes()[pick - 1];
}

void AudioMixer::Stop(VoiceId id) {
    Voice* voice = FindMutable(id);
    // Ids that are 0 or already ended are ignored, so callers may hold on to old ones.
    if (!voice) return;
    voices.erase(voices.begin() + (voice - voices.data()));
    OnVoiceStopped(id);
}

void AudioMixer::SetGain(VoiceId id, float gain) {
    Voice* voice = FindMutable(id);
    gain = std::max(gain, 0.0f);
    if (!voice || voice->gain == gain) return;
    voice->gain = gain;
    OnVoiceChanged(*voice);
}

void AudioMixer::SetLoop(VoiceId id, bool loop) {
    Voice* voice = FindMutable(id);
    if (!voice || voice->loop == loop) return;
    voice->loop = loop;
    OnVoiceChanged(*voice);
}

const AudioMixer::Voice* AudioMixer::Find(VoiceId id) const {
    auto it = std::lower_bound(voices.begin(), voices.end(), id,
                               [](const Voice& v, VoiceId wanted) { return v.id < wanted; });
    return it != voices.end() && it->id == id ? &*it : nullptr;
}

AudioMixer::Voice* AudioMixer::FindMutable(VoiceId id) {
    return const_cast<Voice*>(Find(id));
}

void AudioMixer::Advance(float dt) {
    const double frames = static_cast<double>(dt) * kAudioSampleRate;
    std::erase_if(voices, [frames](Voice& v) {
        const double length = v.clip->SampleFrames();
        v.position += frames;
        // Within half a sample of the end is the end: frame times in float seconds are never exact.
        if (v.position + 0.5 < length) return false;
        if (!v.loop) return true;
        // Keeps the overshoot so loops stay in time: in a clip of 48000 frames, 47999.6 becomes
        // -0.4. The position can thus be as low as half a frame below 0.
        v.position = std::fmod(v.position + 0.5, length) - 0.5;
        return false;
    });
    OnAdvanced(dt);
}

void AudioMixer::SetPaused(bool value) {
    if (paused == value) return;
    paused = value;
    OnPausedChanged();
}

}  // namespace engine
