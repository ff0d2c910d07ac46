#include "engine/audio/audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

VoiceId AudioMixer::Start(std::shared_ptr<const AudioClip> clip, float gain, bool loop) {
    if (!clip || clip->LoadState() != AudioDataLoadState::Loaded || clip->SampleFrames() == 0) return 0;
    voices.push_back({nextId++, std::move(clip), 0.0, std::max(gain, 0.0f), loop});
    OnVoiceStarted(voices.back());
    return voices.back().id;
}

void AudioMixer::Stop(VoiceId id) {
    auto it = std::find_if(voices.begin(), voices.end(), [id](const Voice& v) { return v.id == id; });
    if (it == voices.end()) return;
    voices.erase(it);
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
    for (const Voice& v : voices)
        if (v.id == id) return &v;
    return nullptr;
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
        v.position = std::fmod(v.position + 0.5, length) - 0.5;
        return false;
    });
    OnAdvanced();
}

}  // namespace engine
