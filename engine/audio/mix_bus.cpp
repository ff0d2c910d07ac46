/*
 * Voices become slots through Apply, which takes each MixCommand on its own, and Mix adds the
 * slots into one stereo buffer that the limiter then finishes. A slot is in use while its entry in
 * slotVoice is not 0; Start sets the id and Mix sets it back to 0 once the voice has ended or
 * faded out. Commands applied between two Mix calls are heard from the next one on. Apply and Mix
 * share the slots without a lock, so they belong on one thread; Plays reads the atomic ids alone.
 */
#include "engine/audio/mix_bus.hpp"

#include <algorithm>

namespace engine {

// The clip must be there: its format and sample pointer are copied now, so Apply never touches the
// voice or the clip object. The command does not own the samples.
MixCommand MixCommand::Started(const AudioMixer::Voice& voice) {
    return {.kind = Kind::Start,
            .loop = voice.loop,
            .oneShot = voice.oneShot,
            .channels = static_cast<uint8_t>(voice.clip->Channels()),
            .gain = voice.gain,
            .frames = static_cast<uint32_t>(voice.clip->SampleFrames()),
            .samples = voice.clip->Samples().data(),
            .id = voice.id};
}

// Apply reads no more than the loop flag, gain and id of a Change, so the rest keeps its defaults.
MixCommand MixCommand::Changed(const AudioMixer::Voice& voice) {
    return {.kind = Kind::Change, .loop = voice.loop, .gain = voice.gain, .id = voice.id};
}

MixCommand MixCommand::Stopped(VoiceId id) {
    return {.kind = Kind::Stop, .id = id};
}

// A voice that is fading out still counts, since Mix has yet to read its samples.
bool MixBus::Plays(VoiceId id) const {
    return std::any_of(slotVoice.begin(), slotVoice.end(), [id](const std::atomic<VoiceId>& s) {
        return s.load(std::memory_order_acquire) == id;
    });
}

// Slots that are stopping are passed over, so a late Change cannot undo a fade-out and a second
// Stop does nothing. Relaxed loads do, as the calling thread is the one that writes the ids.
int MixBus::SlotOf(VoiceId id) const {
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i)
        if (slotVoice[i].load(std::memory_order_relaxed) == id && !slots[i].stopping) return i;
    return -1;
}

// A slot may still play out a voice the main thread has timed to its end; the main thread's rule
// makes room the same way, after the slots already fading out.
int MixBus::SlotForStart() const {
    int oldest = -1;
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        const VoiceId id = slotVoice[i].load(std::memory_order_relaxed);
        if (id == 0 || slots[i].stopping) return i;
        // The smallest id counts as the oldest. With looping or other voices that are not
        // one-shots in every slot, the result stays -1.
        if (slots[i].oneShot && (oldest < 0 || id < slotVoice[oldest].load(std::memory_order_relaxed)))
            oldest = i;
    }
    return oldest;
}

void MixBus::Apply(const MixCommand& command) {
    switch (command.kind) {
        case MixCommand::Kind::Start: {
            const int slot = SlotForStart();
            if (slot < 0) return;  // every slot holds a Play voice: the voice stays silent
            // Every field is set anew, which also clears the `stopping` left by the slot's last
            // voice. Gain equals target, so a new voice starts at full gain without a ramp.
            slots[slot] = {.samples = command.samples,
                           .frames = command.frames,
                           .position = 0,
                           .gain = command.gain,
                           .targetGain = command.gain,
                           .channels = command.channels,
                           .loop = command.loop,
                           .oneShot = command.oneShot};
            // Release: the clip of a voice whose slot is taken may be let go once this is seen.
            slotVoice[slot].store(command.id, std::memory_order_release);
            return;
        }
        case MixCommand::Kind::Change: {
            const int slot = SlotOf(command.id);
            // The voice may have ended already or never have got a slot.
            if (slot < 0) return;
            slots[slot].targetGain = command.gain;
            // Clearing the loop lets the voice play on to the end of its clip and end there.
            slots[slot].loop = command.loop;
            return;
        }
        case MixCommand::Kind::Stop: {
            const int slot = SlotOf(command.id);
            if (slot < 0) return;
            slots[slot].targetGain = 0;
            slots[slot].stopping = true;
            return;
        }
    }
}

void MixBus::Mix(float* out, int frames) {
    std::fill(out, out + frames * kChannels, 0.0f);
    for (int i = 0; i < AudioMixer::kMaxVoices; ++i) {
        if (slotVoice[i].load(std::memory_order_relaxed) == 0) continue;
        Slot& v = slots[i];
        // From gain 0 to 1 over 4 frames the step is 0.25 and the frames get 0, 0.25, 0.5 and
        // 0.75; the target itself is reached after the loop.
        const float step = (v.targetGain - v.gain) / static_cast<float>(frames);
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            // Tested before reading, so a voice whose last sample fills the last frame of a call
            // is found ended in the next call.
            if (v.position >= v.frames) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                v.position = 0;
            }
            const float gain = (v.gain + step * static_cast<float>(f)) * (1 / kPcmFullScale);
            // Widened before the multiplication, so a long clip's offset does not wrap at 32 bits
            // where size_t is wider.
            const PcmSample* s = v.samples + static_cast<size_t>(v.position) * v.channels;
            out[f * kChannels] += s[0] * gain;
            // A mono clip has channels - 1 == 0 and gives the same sample to both sides; a stereo
            // clip gives its second.
            out[f * kChannels + 1] += s[v.channels - 1] * gain;
            ++v.position;
        }
        v.gain = v.targetGain;
        // Release pairs with the acquire in Plays: whoever sees the slot free knows that the reads
        // of the clip are over.
        if (ended || v.stopping) slotVoice[i].store(0, std::memory_order_release);
    }
    limiter.Process(out, frames);
}

}  // namespace engine
