/*
 * Clips made from samples and clips read from a file both pass through ConvertToMixFormat, which
 * has SDL bring them to the mixer's format. FromSamples converts at once and throws on bad input,
 * while a file clip waits for LoadAudioData and reports failure through its state and a log line.
 * Converted data moves into the clip only after success, so a failed load leaves no partial
 * samples behind.
 */
#include "engine/audio/audio_clip.hpp"

#include <SDL_audio.h>
#include <SDL_error.h>
#include <SDL_rwops.h>

#include <cstring>
#include <stdexcept>

#include "engine/log/log.hpp"

namespace engine {
namespace {

struct MixFormat {
    std::vector<PcmSample> samples;
    int channels = 0;
};

// Interleaved PCM of any format SDL knows to 16 bits at the mixer rate; mono stays mono and anything
// wider becomes stereo, which is all the mixer plays.
bool ConvertToMixFormat(SDL_AudioFormat format, int channels, int rate, const Uint8* data, size_t bytes,
                        MixFormat& out, std::string& error) {
    out.channels = channels == 1 ? 1 : 2;
    SDL_AudioCVT cvt;
    // Only a negative result is an error. Zero means the format already matches, and the steps
    // below then pass the bytes through unchanged.
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                          static_cast<Uint8>(out.channels), kAudioSampleRate) < 0) {
        error = SDL_GetError();
        return false;
    }
    // For 16-bit stereo a frame is 16 / 8 * 2 = 4 bytes, so 1003 bytes of input give 1000 usable
    // ones.
    const size_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<size_t>(channels);
    const size_t usable = bytes - bytes % frameBytes;  // a torn last frame is dropped
    // Input without a whole frame succeeds as an empty clip, which AudioMixer::Add later gives no
    // voice.
    if (usable == 0) {
        out.samples.clear();
        return true;
    }
    // SDL converts in place and may need more room on the way than the input takes, so the buffer
    // is len_mult times as large.
    std::vector<Uint8> buffer(usable * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, usable);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(usable);
    if (SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    // len_cvt counts the bytes really produced, which can be fewer than the buffer holds: 4000
    // bytes become 2000 samples, or 1000 stereo frames.
    out.samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(PcmSample));
    std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(PcmSample));
    return true;
}

}  // namespace

AudioClip::AudioClip(std::string name) : name(std::move(name)) {}

AudioClip::AudioClip(std::string name, std::filesystem::path file)
    : name(std::move(name)), file(std::move(file)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    // The channel check comes first so that the remainder is never taken with zero channels.
    if ((channels != 1 && channels != 2) || samples.size() % static_cast<size_t>(channels) != 0 ||
        sampleRate <= 0)
        throw std::invalid_argument("audio clip '" + name + "': samples must be whole mono or stereo frames");
    // The constructor is private, which rules out make_shared. The name is moved away here, so the
    // later error message uses clip->name.
    std::shared_ptr<AudioClip> clip(new AudioClip(std::move(name)));
    clip->channels = channels;
    MixFormat converted;
    std::string error;
    if (!ConvertToMixFormat(AUDIO_F32SYS, channels, sampleRate, reinterpret_cast<const Uint8*>(samples.data()),
                            samples.size() * sizeof(float), converted, error))
        throw std::invalid_argument("audio clip '" + clip->name + "': " + error);
    clip->samples = std::move(converted.samples);
    clip->loadState = AudioDataLoadState::Loaded;
    return clip;
}

void AudioClip::AddTake(std::shared_ptr<AudioClip> take) {
    // A clip holding itself would keep its own reference count above zero and never be freed.
    if (!take || take.get() == this)
        throw std::invalid_argument("audio clip '" + name + "': a take must be another clip");
    takes.push_back(std::move(take));
}

bool AudioClip::LoadAudioData() {
    // The clip's own load runs first and takes its state out of NotLoaded, so a take that lists
    // this clip in turn cannot recurse forever. Takes load even if it fails, but a take already
    // Failed is not retried.
    const bool loaded = LoadOwnData();
    for (const std::shared_ptr<AudioClip>& take : takes)
        if (take->LoadState() == AudioDataLoadState::NotLoaded) take->LoadAudioData();
    return loaded;
}

bool AudioClip::LoadOwnData() {
    // Only Loaded returns early, so calling this on a Failed clip reads the file again.
    if (loadState == AudioDataLoadState::Loaded) return true;
    loadState = AudioDataLoadState::Loading;
    SDL_AudioSpec wav;
    Uint8* data = nullptr;
    Uint32 length = 0;
    std::string error;
    MixFormat converted;
    // The argument 1 makes SDL close the stream. A file that cannot be opened also ends up in this
    // branch.
    if (!SDL_LoadWAV_RW(SDL_RWFromFile(file.c_str(), "rb"), 1, &wav, &data, &length)) {
        error = SDL_GetError();
    } else {
        const bool ok =
            ConvertToMixFormat(wav.format, wav.channels, wav.freq, data, length, converted, error);
        // The converted samples are a separate copy, so SDL's buffer is released whether or not
        // the conversion worked.
        SDL_FreeWAV(data);
        if (ok) {
            samples = std::move(converted.samples);
            channels = converted.channels;
            loadState = AudioDataLoadState::Loaded;
            return true;
        }
    }
    loadState = AudioDataLoadState::Failed;
    Log::Warning("Audio clip '" + name + "' could not be loaded from " + file.string() + ": " + error);
    return false;
}

}  // namespace engine
