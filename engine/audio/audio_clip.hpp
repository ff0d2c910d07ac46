#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Every clip's samples are at this rate, and the sound device is opened at it: the audio thread
// never resamples.
inline constexpr int kAudioSampleRate = 48000;

enum class AudioDataLoadState { NotLoaded, Loading, Loaded, Failed };

// A sample of a clip as the mixer reads it: 16-bit PCM, full scale at kPcmFullScale. Clips are kept
// at 16 bits, as the game's files are, rather than as floats at twice the memory.
using PcmSample = int16_t;
inline constexpr float kPcmFullScale = 32768.0f;

// A sound as interleaved 16-bit PCM at kAudioSampleRate, mono or stereo. Clips are shared read-only
// assets: once loaded their samples never change, which is what lets the audio thread read them.
class AudioClip {
  public:
    // A clip read from a WAV file when its data is first asked for: 8-, 16- or 32-bit PCM or 32-bit
    // float, 1 to 8 channels, 8 to 192 kHz, up to ten minutes and 64 MB. Every header field and chunk
    // size is checked against the file; a file that fails a check is refused with its reason.
    AudioClip(std::string name, std::filesystem::path file);
    // A clip from samples made in code: interleaved floats in -1 to 1 (louder is clipped), `channels`
    // 1 or 2, at `sampleRate`. Loaded at once.
    static std::shared_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate = kAudioSampleRate);

    const std::string& Name() const { return name; }
    AudioDataLoadState LoadState() const { return loadState; }
    // Reads and decodes the file now, on the calling thread; a clip already loaded is left as it is.
    // A failure leaves the clip Failed and logs one warning naming the file. True once loaded. Takes
    // never loaded are loaded too; the result is the clip's own.
    bool LoadAudioData();

    int Channels() const { return channels; }
    int SampleFrames() const { return channels ? static_cast<int>(samples.size()) / channels : 0; }
    float Length() const { return static_cast<float>(SampleFrames()) / kAudioSampleRate; }
    const std::vector<PcmSample>& Samples() const { return samples; }

    // Other takes of the same sound, such as a cry recorded three ways: a source asked to play this
    // clip plays it or one of its takes, picked by the mixer (AudioMixer::ChooseTake). A take's own
    // takes are never picked. Loading the clip loads its takes.
    void AddTake(std::shared_ptr<AudioClip> take);
    const std::vector<std::shared_ptr<AudioClip>>& Takes() const { return takes; }

  private:
    explicit AudioClip(std::string name);
    bool LoadOwnData();

    std::string name;
    std::filesystem::path file;
    std::vector<PcmSample> samples;
    std::vector<std::shared_ptr<AudioClip>> takes;
    int channels = 0;
    AudioDataLoadState loadState = AudioDataLoadState::NotLoaded;
};

}  // namespace engine
