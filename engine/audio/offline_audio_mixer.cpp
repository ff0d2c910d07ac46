/*
 * Voice changes go straight to the bus, and each advance appends the frames it covers to
 * `rendered`. Clips are held from a voice's start until the bus no longer plays it, which is
 * checked after mixing because Mix is what frees the slots.
 */
#include "engine/audio/offline_audio_mixer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

void OfflineAudioMixer::OnVoiceStarted(const Voice& voice) {
    bus.Apply(MixCommand::Started(voice));
    held.emplace_back(voice.id, voice.clip);
}

void OfflineAudioMixer::OnVoiceChanged(const Voice& voice) {
    bus.Apply(MixCommand::Changed(voice));
}

void OfflineAudioMixer::OnVoiceStopped(VoiceId id) {
    bus.Apply(MixCommand::Stopped(id));
}

void OfflineAudioMixer::OnAdvanced(float dt) {
    time += static_cast<double>(dt) * kAudioSampleRate;
    // Rounding the running total keeps errors from adding up: two steps of 800.4 frames render
    // 800, then 1601 - 800 = 801.
    const auto frames = static_cast<uint64_t>(std::llround(time)) - framesRendered;
    if (frames == 0) return;
    const size_t from = rendered.size();
    rendered.resize(from + frames * MixBus::kChannels);
    bus.Mix(rendered.data() + from, static_cast<int>(frames));
    framesRendered += frames;
    std::erase_if(held, [this](const auto& voice) { return !bus.Plays(voice.first); });
}

}  // namespace engine
