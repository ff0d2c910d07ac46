#include "engine/audio/sdl_audio_mixer.hpp"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/log/log.hpp"

namespace engine {
namespace {

constexpr int kOutputChannels = 2;
constexpr Uint16 kBufferFrames = 1024;  // about 21 ms at 48 kHz
// Drivers that may play without a sound card here.
constexpr const char* kSoundServers = "pulseaudio,pipewire";

SDL_AudioDeviceID OpenDefaultDevice(void* mixer, SDL_AudioCallback callback) {
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = kOutputChannels;
    want.samples = kBufferFrames;
    want.callback = callback;
    want.userdata = mixer;
    SDL_AudioSpec have;
    // No changes allowed: SDL converts to whatever the hardware wants, so the mix format is fixed.
    return SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
}

bool HasSoundCard() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("pcmC") && name.ends_with('p')) return true;  // a playback device
    }
    return false;
}

}  // namespace

std::unique_ptr<SdlAudioMixer> SdlAudioMixer::Open() {
    std::unique_ptr<SdlAudioMixer> mixer(new SdlAudioMixer());
    // Read here, not on the opening thread: the environment is not for threads to share.
    const char* asked = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    std::string drivers = asked ? asked : "";
    const bool noCard = drivers.empty() && !HasSoundCard();
    if (noCard) drivers = kSoundServers;
    mixer->opening = std::thread([m = mixer.get(), drivers, noCard] {
        m->OpenDevice(drivers);
        if (noCard && !m->problem.empty()) m->problem = "no sound card, and no sound server answered";
        m->opened.store(true, std::memory_order_release);
        // SDL keeps its error text per thread; a thread it did not start must free it itself.
        SDL_TLSCleanup();
    });
    return mixer;
}

void SdlAudioMixer::OpenDevice(const std::string& drivers) {
    // Only the audio part of SDL is started here: SDL_InitSubSystem would also start SDL's events,
    // which the main thread may be starting at the same time.
    if (SDL_AudioInit(drivers.empty() ? nullptr : drivers.c_str()) == 0)
        device = OpenDefaultDevice(this, &Callback);
    if (device == 0) problem = SDL_GetError();
}

void SdlAudioMixer::Settle() {
    opening.join();
    if (!problem.empty()) Log::Warning("No sound device, playing without sound: " + problem);
    if (device == 0) {
        state = DeviceState::Silent;
        SDL_AudioQuit();
        // Nothing will take them.
        backlog.clear();
        held.clear();
        return;
    }
    state = DeviceState::Open;
    SDL_PauseAudioDevice(device, Paused() ? 1 : 0);
}

SdlAudioMixer::DeviceState SdlAudioMixer::WaitUntilOpened() {
    if (opening.joinable()) Settle();
    return state;
}

SdlAudioMixer::~SdlAudioMixer() {
    if (opening.joinable()) opening.join();
    if (device == 0) return;
    SDL_CloseAudioDevice(device);  // waits for the audio thread to end
    SDL_AudioQuit();
}

std::string SdlAudioMixer::DriverName() const {
    const char* name = state == DeviceState::Open ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void SdlAudioMixer::OnVoiceStarted(const Voice& voice) {
    if (state == DeviceState::Silent) return;
    Command start;
    start.kind = Command::Kind::Start;
    start.id = voice.id;
    start.samples = voice.clip->Samples().data();
    start.frames = static_cast<uint32_t>(voice.clip->SampleFrames());
    start.channels = static_cast<uint8_t>(voice.clip->Channels());
    start.gain = voice.gain;
    start.loop = voice.loop;
    start.oneShot = voice.oneShot;
    Send(start);
    held.push_back({voice.id, sent, voice.clip});
}

void SdlAudioMixer::OnVoiceChanged(const Voice& voice) {
    Command change;
    change.kind = Command::Kind::Change;
    change.id = voice.id;
    change.gain = voice.gain;
    change.loop = voice.loop;
    Send(change);
}

void SdlAudioMixer::OnVoiceStopped(VoiceId id) {
    Command stop;
    stop.kind = Command::Kind::Stop;
    stop.id = id;
    Send(stop);
}

void SdlAudioMixer::OnAdvanced() {
    if (opening.joinable() && opened.load(std::memory_order_acquire)) Settle();
    if (state == DeviceState::Silent) return;
    SendBacklog();
    ReleaseClips();
}

void SdlAudioMixer::OnPausedChanged() {
    if (state == DeviceState::Open) SDL_PauseAudioDevice(device, Paused() ? 1 : 0);
}

void SdlAudioMixer::Send(const Command& command) {
    if (state == DeviceState::Silent) return;
    ++sent;
    if (backlog.empty() && queue.push(command)) return;
    backlog.push_back(command);
}

void SdlAudioMixer::SendBacklog() {
    size_t pushed = 0;
    while (pushed < backlog.size() && queue.push(backlog[pushed])) ++pushed;
    backlog.erase(backlog.begin(), backlog.begin() + static_cast<std::ptrdiff_t>(pushed));
}

void SdlAudioMixer::ReleaseClips() {
    // A clip may go once its voice's start has been applied and no slot plays the voice any more.
    const uint64_t applied = consumed.load(std::memory_order_acquire);
    std::erase_if(held, [&](const HeldClip& h) {
        if (h.startCommand > applied) return false;
        return std::none_of(slotVoice.begin(), slotVoice.end(), [&](const std::atomic<VoiceId>& s) {
            return s.load(std::memory_order_acquire) == h.id;
        });
    });
}

void SdlAudioMixer::Callback(void* self, Uint8* stream, int length) {
    auto& mixer = *static_cast<SdlAudioMixer*>(self);
    const uint64_t applied = mixer.queue.consume_all([&mixer](const Command& c) { mixer.Apply(c); });
    if (applied > 0) mixer.consumed.fetch_add(applied, std::memory_order_release);
    mixer.Mix(reinterpret_cast<float*>(stream), length / static_cast<int>(kOutputChannels * sizeof(float)));
}

int SdlAudioMixer::SlotOf(VoiceId id) const {
    for (int i = 0; i < kMaxVoices; ++i)
        if (slotVoice[i].load(std::memory_order_relaxed) == id) return i;
    return -1;
}

// A slot may still play out a voice the main thread has timed to its end; the main thread's rule
// makes room the same way.
int SdlAudioMixer::SlotForStart() const {
    int oldest = -1;
    for (int i = 0; i < kMaxVoices; ++i) {
        const VoiceId id = slotVoice[i].load(std::memory_order_relaxed);
        if (id == 0) return i;
        if (slots[i].oneShot && (oldest < 0 || id < slotVoice[oldest].load(std::memory_order_relaxed)))
            oldest = i;
    }
    return oldest;
}

void SdlAudioMixer::Apply(const Command& command) {
    switch (command.kind) {
        case Command::Kind::Start: {
            const int slot = SlotForStart();
            if (slot < 0) return;  // every slot holds a Play voice: the voice stays silent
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
        case Command::Kind::Change: {
            const int slot = SlotOf(command.id);
            if (slot < 0) return;
            slots[slot].targetGain = command.gain;
            slots[slot].loop = command.loop;
            return;
        }
        case Command::Kind::Stop: {
            const int slot = SlotOf(command.id);
            if (slot >= 0) slotVoice[slot].store(0, std::memory_order_release);
            return;
        }
    }
}

void SdlAudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + frames * kOutputChannels, 0.0f);
    for (int i = 0; i < kMaxVoices; ++i) {
        if (slotVoice[i].load(std::memory_order_relaxed) == 0) continue;
        DeviceVoice& v = slots[i];
        // Gain changes ramp over one buffer so fades do not click.
        const float step = (v.targetGain - v.gain) / static_cast<float>(frames);
        bool ended = false;
        for (int f = 0; f < frames; ++f) {
            if (v.position >= v.frames) {
                if (!v.loop) {
                    ended = true;
                    break;
                }
                v.position = 0;
            }
            const float gain = (v.gain + step * static_cast<float>(f)) * (1 / kPcmFullScale);
            const PcmSample* s = v.samples + static_cast<size_t>(v.position) * v.channels;
            out[f * 2] += s[0] * gain;
            out[f * 2 + 1] += s[v.channels - 1] * gain;
            ++v.position;
        }
        v.gain = v.targetGain;
        if (ended) slotVoice[i].store(0, std::memory_order_release);
    }
    for (int i = 0; i < frames * kOutputChannels; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
