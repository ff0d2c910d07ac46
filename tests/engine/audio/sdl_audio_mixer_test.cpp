#include "engine/audio/sdl_audio_mixer.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::SdlAudioMixer;

// Opens the mixer on SDL's disk driver, which writes the mix to a file instead of a sound card.
class DiskMixerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        mixer = SdlAudioMixer::Open();
        mixer->WaitUntilOpened();
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        if (mixer->DriverName() != "disk") GTEST_SKIP() << "SDL's disk audio driver is not available";
    }
    void TearDown() override { fs::remove(file); }

    // Runs 10 ms frames until the device has written `seconds` more of the mix (or gives up after
    // five seconds), so a busy machine only makes it slower.
    void RunUntilWritten(double seconds) {
        const auto wanted =
            BytesWritten() + static_cast<std::uintmax_t>(seconds * engine::kAudioSampleRate) * 8;
        for (int i = 0; i < 500 && BytesWritten() < wanted; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            mixer->Advance(0.01f);
        }
    }
    std::uintmax_t BytesWritten() const {
        std::error_code error;
        const auto size = fs::file_size(file, error);
        return error ? 0 : size;
    }
    // Closes the device and reads back what it wrote: stereo float frames.
    std::vector<float> Written() {
        mixer.reset();
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::copy(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(samples.size() * sizeof(float)),
                  reinterpret_cast<char*>(samples.data()));
        return samples;
    }

    fs::path file = fs::temp_directory_path() / ("boss_arena_mix_" + std::to_string(::getpid()) + ".raw");
    std::unique_ptr<SdlAudioMixer> mixer;
};

std::shared_ptr<AudioClip> Tone(float amplitude) {
    std::vector<float> samples(4800);  // 0.1 s of 440 Hz
    for (size_t i = 0; i < samples.size(); ++i)
        samples[i] =
            amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * 440.0 * static_cast<double>(i) /
                                                    engine::kAudioSampleRate));
    return AudioClip::FromSamples("tone", std::move(samples), 1);
}

TEST_F(DiskMixerTest, LoopedToneIsMixedToBothChannelsAtItsGain) {
    mixer->Start(Tone(0.5f), 0.8f, true);
    RunUntilWritten(0.25);
    const std::vector<float> mix = Written();

    ASSERT_GT(mix.size(), 2u * 4800) << "less than 0.1 s was written";
    float peak = 0;
    int loud = 0;
    for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        EXPECT_FLOAT_EQ(mix[i], mix[i + 1]) << "a mono clip plays the same on both sides, frame " << i / 2;
        peak = std::max(peak, std::abs(mix[i]));
        if (std::abs(mix[i]) > 0.2f) ++loud;
    }
    EXPECT_NEAR(peak, 0.4f, 0.005f);
    EXPECT_GT(loud, 4800) << "the tone must be heard for more than one pass";
}

TEST_F(DiskMixerTest, StoppedVoiceFallsSilentAndItsClipIsLetGo) {
    const engine::VoiceId voice = mixer->Start(Tone(0.5f), 1.0f, true);
    RunUntilWritten(0.1);
    EXPECT_EQ(mixer->HeldClipCount(), 1);
    mixer->Stop(voice);
    RunUntilWritten(0.15);
    EXPECT_EQ(mixer->HeldClipCount(), 0);
    const std::vector<float> mix = Written();

    ASSERT_GT(mix.size(), 2u * 9600);
    const auto lastTenth = mix.end() - 2 * 4800;
    EXPECT_TRUE(std::any_of(mix.begin(), lastTenth, [](float s) { return std::abs(s) > 0.4f; }));
    EXPECT_TRUE(std::all_of(lastTenth, mix.end(), [](float s) { return s == 0.0f; }));
}

// The main thread times voices out without telling the device, which may still be playing them
// when a new voice comes: the device then makes room by the mixer's own rule.
TEST_F(DiskMixerTest, AVoiceStartedWhileTheDeviceStillPlaysEndedOneShotsIsHeard) {
    // Clips of their own: one-shots of one clip are capped by number.
    for (int i = 0; i < engine::AudioMixer::kMaxVoices; ++i)
        mixer->StartOneShot(
            AudioClip::FromSamples("silence", std::vector<float>(engine::kAudioSampleRate, 0.0f), 1), 1.0f);
    mixer->Advance(1.0f);
    ASSERT_EQ(mixer->VoiceCount(), 0);
    mixer->Start(Tone(0.5f), 1.0f, true);
    RunUntilWritten(0.25);
    const std::vector<float> mix = Written();

    EXPECT_TRUE(std::any_of(mix.begin(), mix.end(), [](float s) { return std::abs(s) > 0.4f; }));
}

TEST_F(DiskMixerTest, APausedDeviceFallsSilentAndPlaysOnAfterTheResume) {
    mixer->Start(Tone(0.5f), 1.0f, true);
    RunUntilWritten(0.1);
    mixer->SetPaused(true);
    // Whatever was mixed before the pause has been written by then.
    RunUntilWritten(0.2);
    const std::uintmax_t pausedEnd = BytesWritten();
    mixer->SetPaused(false);
    RunUntilWritten(0.1);
    const std::vector<float> mix = Written();

    ASSERT_GT(mix.size(), pausedEnd / sizeof(float));
    const auto loud = [](float s) { return std::abs(s) > 0.4f; };
    const auto quietTenth = mix.begin() + static_cast<std::ptrdiff_t>(pausedEnd / sizeof(float)) - 2 * 4800;
    EXPECT_TRUE(std::any_of(mix.begin(), quietTenth, loud));
    EXPECT_TRUE(std::none_of(quietTenth, quietTenth + 2 * 4800, loud)) << "the last tenth of the pause";
    EXPECT_TRUE(std::any_of(quietTenth + 2 * 4800, mix.end(), loud));
}

}  // namespace
