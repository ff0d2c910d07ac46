#include "engine/audio/sdl_audio_mixer.hpp"

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/log/log.hpp"

namespace engine {
namespace {

constexpr Uint16 kBufferFrames = 1024;  // about 21 ms at 48 kHz
// Drivers that may play without a sound card here.
constexpr const char* kSoundServers = "pulseaudio,pipewire";

SDL_AudioDeviceID OpenDefaultDevice(void* mixer, SDL_AudioCallback callback) {
    SDL_AudioSpec want{};
    want.freq = kAudioSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = MixBus::kChannels;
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
    Send(MixCommand::Started(voice));
    held.push_back({voice.id, sent, voice.clip});
}

void SdlAudioMixer::OnVoiceChanged(const Voice& voice) {
    Send(MixCommand::Changed(voice));
}

void SdlAudioMixer::OnVoiceStopped(VoiceId id) {
    Send(MixCommand::Stopped(id));
}

void SdlAudioMixer::OnAdvanced(float) {
    if (opening.joinable() && opened.load(std::memory_order_acquire)) Settle();
    if (state == DeviceState::Silent) return;
    SendBacklog();
    ReleaseClips();
}

void SdlAudioMixer::OnPausedChanged() {
    if (state == DeviceState::Open) SDL_PauseAudioDevice(device, Paused() ? 1 : 0);
}

void SdlAudioMixer::Send(const MixCommand& command) {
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
    std::erase_if(held, [&](const HeldClip& h) { return h.startCommand <= applied && !bus.Plays(h.id); });
}

void SdlAudioMixer::Callback(void* self, Uint8* stream, int length) {
    auto& mixer = *static_cast<SdlAudioMixer*>(self);
    const uint64_t applied = mixer.queue.consume_all([&mixer](const MixCommand& c) { mixer.bus.Apply(c); });
    if (applied > 0) mixer.consumed.fetch_add(applied, std::memory_order_release);
    mixer.bus.Mix(reinterpret_cast<float*>(stream),
                  length / static_cast<int>(MixBus::kChannels * sizeof(float)));
}

}  // namespace engine
