/*
 * Turns a WAV file's bytes or float samples made in code into the 16-bit mixer-rate samples a clip
 * keeps. A load from disk goes through ReadWholeFile, then ParseWav, which finds the sound inside
 * the file's text without copying it, then ConvertToMixFormat, which has SDL convert a copy.
 * FromSamples skips the first two steps and converts straight away. On the file path errors travel
 * as a string to LoadOwnData, which logs them and marks the clip Failed, while FromSamples and
 * AddTake throw on bad arguments.
 */
#include "engine/audio/audio_clip.hpp"

#include <SDL_audio.h>
#include <SDL_error.h>

#include <cstring>
#include <stdexcept>

#include "engine/file/read_file.hpp"
#include "engine/log/log.hpp"

namespace engine {
namespace {

constexpr size_t kMaxWavBytes = 64u << 20;
constexpr int kMaxWavChannels = 8;
constexpr uint32_t kMinWavRate = 8000, kMaxWavRate = 192000;
constexpr size_t kMaxWavSeconds = 600;
constexpr uint16_t kWavPcm = 1, kWavFloat = 3, kWavExtensible = 0xFFFE;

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
    // SDL returns 0 when no conversion is needed and 1 when one is, so only a negative result is
    // an error.
    if (SDL_BuildAudioCVT(&cvt, format, static_cast<Uint8>(channels), rate, AUDIO_S16SYS,
                          static_cast<Uint8>(out.channels), kAudioSampleRate) < 0) {
        error = SDL_GetError();
        return false;
    }
    const size_t frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * static_cast<size_t>(channels);
    // For 16-bit stereo a frame is 4 bytes, so 1003 bytes give 1000 usable ones. Less than one
    // frame leaves nothing to convert and succeeds with no samples.
    const size_t usable = bytes - bytes % frameBytes;  // a torn last frame is dropped
    if (usable == 0) {
        out.samples.clear();
        return true;
    }
    // SDL converts in place and may need len_mult times the input's size on the way, so the buffer
    // is made that large before the input is copied to its front.
    std::vector<Uint8> buffer(usable * static_cast<size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, usable);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(usable);
    if (SDL_ConvertAudio(&cvt) < 0) {
        error = SDL_GetError();
        return false;
    }
    // len_cvt is the size in bytes after conversion, which is usually smaller than the buffer, so
    // the sample count comes from it and not from buffer.size().
    out.samples.resize(static_cast<size_t>(cvt.len_cvt) / sizeof(PcmSample));
    if (!out.samples.empty())
        std::memcpy(out.samples.data(), buffer.data(), out.samples.size() * sizeof(PcmSample));
    return true;
}


// A WAV file's sound, checked field by field against the file: players replace these files, so
// nothing in one is trusted.
struct WavData {
    SDL_AudioFormat format = 0;
    int channels = 0;
    int rate = 0;
    // Points into the string given to ParseWav and owns nothing, so that string must stay alive
    // and unchanged until the data has been converted.
    const Uint8* data = nullptr;
    size_t bytes = 0;
};

// WAV numbers are little-endian; putting them together byte by byte works on any host and at any
// alignment. The caller makes sure that four bytes are there.
uint32_t Le32(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
}
uint16_t Le16(const char* p) {
    const auto* b = reinterpret_cast<const unsigned char*>(p);
    return static_cast<uint16_t>(b[0] | b[1] << 8);
}

// The sample format of a fmt chunk's tag and width, or 0 for one the game does not play.
SDL_AudioFormat SampleFormat(uint16_t tag, uint16_t bits) {
    if (tag == kWavPcm && bits == 8) return AUDIO_U8;
    if (tag == kWavPcm && bits == 16) return AUDIO_S16LSB;
    if (tag == kWavPcm && bits == 32) return AUDIO_S32LSB;
    if (tag == kWavFloat && bits == 32) return AUDIO_F32LSB;
    return 0;
}

// Walks the chunks until the first data chunk, which ends the parse, so whatever follows it is not
// looked at. On failure `error` holds the reason and `out` may be partly filled.
bool ParseWav(const std::string& file, WavData& out, std::string& error) {
    auto fail = [&error](std::string what) {
        error = std::move(what);
        return false;
    };
    if (file.size() < 12 || file.compare(0, 4, "RIFF") != 0 || file.compare(8, 4, "WAVE") != 0)
        return fail("not a RIFF WAVE file");
    const uint32_t riffBytes = Le32(file.data() + 4);
    // The size counts what follows the first 8 bytes, so it must at least cover the "WAVE" tag.
    // The subtraction cannot wrap, as the file is known to hold 12 bytes or more.
    if (riffBytes < 4 || riffBytes > file.size() - 8)
        return fail("its RIFF size (" + std::to_string(riffBytes) + " bytes) runs past the end of the file (" +
                    std::to_string(file.size()) + " bytes)");
    // Chunks are bounded by the RIFF size, not the file's: a size of 36 ends the walk at byte 44,
    // and bytes after that are ignored.
    const size_t end = 8 + static_cast<size_t>(riffBytes);
    bool haveFormat = false;
    uint16_t bits = 0;
    for (size_t at = 12; at + 8 <= end;) {
        const std::string id = file.substr(at, 4);
        const uint32_t bytes = Le32(file.data() + at + 4);
        const size_t body = at + 8;
        // The loop condition keeps body at or below end, so end - body cannot wrap; comparing this
        // way also avoids adding an unchecked size to an offset.
        if (bytes > end - body)
            return fail("chunk \"" + id + "\" of " + std::to_string(bytes) + " bytes runs past the end of the file");
        if (id == "fmt ") {
            if (bytes < 16) return fail("its fmt chunk is " + std::to_string(bytes) + " bytes, fewer than 16");
            uint16_t tag = Le16(file.data() + body);
            const uint16_t channels = Le16(file.data() + body + 2);
            const uint32_t rate = Le32(file.data() + body + 4);
            const uint32_t byteRate = Le32(file.data() + body + 8);
            const uint16_t blockAlign = Le16(file.data() + body + 12);
            bits = Le16(file.data() + body + 14);
            // WAVE_FORMAT_EXTENSIBLE names the real format in the first two bytes of its sub-format.
            if (tag == kWavExtensible) {
                // The sub-format starts 24 bytes into the chunk, so the 16 bytes checked above are
                // not enough to read it.
                if (bytes < 40) return fail("its extensible fmt chunk is " + std::to_string(bytes) + " bytes, fewer than 40");
                tag = Le16(file.data() + body + 24);
            }
            if (channels < 1 || channels > kMaxWavChannels)
                return fail(std::to_string(channels) + " channels (1 to " + std::to_string(kMaxWavChannels) + " are played)");
            if (rate < kMinWavRate || rate > kMaxWavRate)
                return fail("a sample rate of " + std::to_string(rate) + " Hz (" + std::to_string(kMinWavRate) + " to " +
                            std::to_string(kMaxWavRate) + " are played)");
            out.format = SampleFormat(tag, bits);
            if (!out.format)
                return fail("format " + std::to_string(tag) + " at " + std::to_string(bits) +
                            " bits (16-bit, 8-bit or 32-bit PCM and 32-bit float are played)");
            // 16-bit stereo must give 2 * 2 = 4. SampleFormat has already limited bits to 8, 16 or
            // 32, so the division by 8 is exact.
            if (blockAlign != channels * (bits / 8))
                return fail("a block of " + std::to_string(blockAlign) + " bytes for " + std::to_string(channels) +
                            " channels of " + std::to_string(bits) + " bits");
            // 48000 Hz in 4-byte blocks must give 192000. The range checks above keep the product
            // far below what 32 bits hold.
            if (byteRate != rate * blockAlign)
                return fail("a byte rate of " + std::to_string(byteRate) + " for " + std::to_string(rate) +
                            " Hz in blocks of " + std::to_string(blockAlign) + " bytes");
            out.channels = channels;
            out.rate = static_cast<int>(rate);
            haveFormat = true;
        } else if (id == "data") {
            // The frame size and the length limit below depend on the format, so the fmt chunk has
            // to come first.
            if (!haveFormat) return fail("its data chunk comes before its fmt chunk");
            const size_t frameBytes = static_cast<size_t>(out.channels) * (bits / 8);
            // Counted in whole frames: at 48000 Hz the limit is 28,800,000. frameBytes is not zero
            // here, since an accepted format has at least one channel and 8 bits.
            if (bytes / frameBytes > static_cast<size_t>(out.rate) * kMaxWavSeconds)
                return fail("it is longer than " + std::to_string(kMaxWavSeconds) + " seconds");
            out.data = reinterpret_cast<const Uint8*>(file.data() + body);
            out.bytes = bytes;
            return true;
        }
        // A chunk of 5 bytes is followed by one pad byte, so the next starts 6 after body. If this
        // steps past end, the loop condition stops the walk.
        at = body + bytes + bytes % 2;  // chunks are padded to an even size
    }
    return fail(haveFormat ? "it has no data chunk" : "it has no fmt chunk");
}
}  // namespace

AudioClip::AudioClip(std::string name) : name(std::move(name)) {}

AudioClip::AudioClip(std::string name, std::filesystem::path file)
    : name(std::move(name)), file(std::move(file)) {}

std::shared_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    if ((channels != 1 && channels != 2) || samples.size() % static_cast<size_t>(channels) != 0 ||
        sampleRate <= 0)
        throw std::invalid_argument("audio clip '" + name + "': samples must be whole mono or stereo frames");
    // The constructor is private, so make_shared cannot reach it. `name` is moved from here on,
    // which is why the later error message uses clip->name.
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
    // A null take would be dereferenced when loading goes through the takes, so it is refused
    // here.
    if (!take || take.get() == this)
        throw std::invalid_argument("audio clip '" + name + "': a take must be another clip");
    takes.push_back(std::move(take));
}

bool AudioClip::LoadAudioData() {
    // Its own data goes first, which moves this clip out of NotLoaded. Two clips that are takes of
    // each other therefore do not load each other without end.
    const bool loaded = LoadOwnData();
    for (const std::shared_ptr<AudioClip>& take : takes)
        if (take->LoadState() == AudioDataLoadState::NotLoaded) take->LoadAudioData();
    return loaded;
}

bool AudioClip::LoadOwnData() {
    // Only Loaded returns early, so calling this on a Failed clip reads the file again.
    if (loadState == AudioDataLoadState::Loaded) return true;
    loadState = AudioDataLoadState::Loading;
    // Must outlive the conversion below, because wav.data points into its text.
    const FileText file = ReadWholeFile(this->file, kMaxWavBytes);
    std::string error = file.Why();
    WavData wav;
    MixFormat converted;
    if (file.Read() && ParseWav(file.text, wav, error) &&
        ConvertToMixFormat(wav.format, wav.channels, wav.rate, wav.data, wav.bytes, converted, error)) {
        // Samples and channels are set only after every step has succeeded, so a failed load
        // leaves them as they were.
        samples = std::move(converted.samples);
        channels = converted.channels;
        loadState = AudioDataLoadState::Loaded;
        return true;
    }
    loadState = AudioDataLoadState::Failed;
    Log::Warning("Audio clip '" + name + "' could not be loaded from " + this->file.string() + ": " + error +
                 "; it stays silent");
    return false;
}

}  // namespace engine
