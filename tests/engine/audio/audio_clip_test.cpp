/*
 * Checks how an audio clip turns a WAV file, or samples made in code, into 16-bit samples at the
 * mixer's rate, and how it reports a file it cannot use. The fixture gives a test its own
 * directory, writes files there byte by byte and captures the log. File tests construct a clip,
 * call LoadAudioData and then read its state, frame count and samples, while clips made from
 * samples skip the loading call. The crafted-header test patches a good file at fixed offsets, so
 * it depends on the exact layout the fixture's WAV writer produces.
 */
#include "engine/audio/audio_clip.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/log/log.hpp"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using engine::AudioDataLoadState;

// A temporary directory per test, removed afterwards.
class AudioClipTest : public ::testing::Test {
  protected:
    // GoogleTest sets the current test before it constructs the fixture, so the name is already
    // available here. The process id keeps test runs going on at the same time out of each other's
    // directories.
    AudioClipTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir = fs::temp_directory_path() /
              ("boss_arena_clip_" + std::to_string(::getpid()) + "_" + info->name());
        fs::create_directories(dir);
    }
    ~AudioClipTest() override { fs::remove_all(dir); }

    // The element type sets the bits per sample and must agree with formatTag: int16_t with kPcm,
    // float with kFloat. Samples are interleaved, and their number should be a multiple of the
    // channels.
    template <class T>
    fs::path WriteWav(const std::string& fileName, uint16_t formatTag, int channels, int rate,
                      const std::vector<T>& samples) {
        const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * sizeof(T));
        const uint16_t bits = sizeof(T) * 8;
        const uint16_t blockAlign = static_cast<uint16_t>(channels * sizeof(T));
        std::vector<char> out;
        auto put = [&out](const void* p, size_t n) {
            const auto* bytes = static_cast<const char*>(p);
            out.insert(out.end(), bytes, bytes + n);
        };
        // Numbers are copied in the host's byte order. WAV fields are little-endian, so the header
        // comes out right on a little-endian host.
        auto u32 = [&put](uint32_t v) { put(&v, 4); };
        auto u16 = [&put](uint16_t v) { put(&v, 2); };
        put("RIFF", 4);
        // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk
        // and 8 for the data chunk's header make 36. Six 16-bit samples give 12 data bytes, a size
        // of 48 and a file of 56 bytes.
        u32(36 + dataBytes);
        put("WAVEfmt ", 8);
        u32(16);
        u16(formatTag);
        u16(static_cast<uint16_t>(channels));
        u32(static_cast<uint32_t>(rate));
        u32(static_cast<uint32_t>(rate) * blockAlign);
        u16(blockAlign);
        u16(bits);
        put("data", 4);
        u32(dataBytes);
        put(samples.data(), dataBytes);
        return WriteFile(fileName, out);
    }
    fs::path WriteFile(const std::string& fileName, const std::vector<char>& bytes) {
        const fs::path path = dir / fileName;
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before a clip gets the path.
        std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    engine::LogCapture log;
    fs::path dir;
};

constexpr uint16_t kPcm = 1;
constexpr uint16_t kFloat = 3;

TEST_F(AudioClipTest, SixteenBitWavKeepsItsSamplesAtTheMixerRate) {
    // The same six values are read as six mono frames and as three stereo frames. They include
    // both ends of the 16-bit range, where a conversion through another format would show.
    const std::vector<int16_t> pcm{0, 16384, -32768, 32767, -1, 8192};
    struct Case {
        int channels;
        int frames;
    };
    for (const Case c : {Case{1, 6}, Case{2, 3}}) {
        SCOPED_TRACE(c.channels);
        AudioClip clip("ak", WriteWav("ak" + std::to_string(c.channels) + ".wav", kPcm, c.channels,
                                      engine::kAudioSampleRate, pcm));
        EXPECT_EQ(clip.LoadState(), AudioDataLoadState::NotLoaded);

        ASSERT_TRUE(clip.LoadAudioData());
        EXPECT_EQ(clip.LoadState(), AudioDataLoadState::Loaded);
        EXPECT_EQ(clip.Channels(), c.channels);
        EXPECT_EQ(clip.SampleFrames(), c.frames);
        EXPECT_FLOAT_EQ(clip.Length(), c.frames / 48000.0f);
        EXPECT_EQ(clip.Samples(), pcm);
    }
    // Checked after both cases, so neither load may log anything.
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AudioClipTest, FloatWavAndMadeSamplesBecomeSixteenBitClippedToFullScale) {
    const std::vector<float> pcm{0.25f, -0.5f, 1.0f, -1.0f, 1.5f, -2.0f};
    // The values inside the range land just short of 8192 and -16384, towards zero. 1.5 and -2.0
    // stop at the ends of the range instead of wrapping round.
    const std::vector<engine::PcmSample> expected{8191, -16383, 32767, -32768, 32767, -32768};
    AudioClip clip("flame", WriteWav("flame.wav", kFloat, 2, engine::kAudioSampleRate, pcm));
    ASSERT_TRUE(clip.LoadAudioData());
    EXPECT_EQ(clip.Channels(), 2);
    EXPECT_EQ(clip.Samples(), expected);

    // The file held these floats as stereo and this clip takes them as mono; the result must be
    // the same, whatever the channel count.
    EXPECT_EQ(AudioClip::FromSamples("made", pcm, 1)->Samples(), expected);
}

TEST_F(AudioClipTest, OtherRatesAreResampledKeepingTheirDuration) {
    const std::vector<int16_t> pcm(2205, 1000);  // 0.1 s at 22050 Hz
    AudioClip clip("bee", WriteWav("bee.wav", kPcm, 1, 22050, pcm));

    ASSERT_TRUE(clip.LoadAudioData());
    // 0.1 s is 4800 frames at 48000 Hz; the tolerance of 0.001 s allows 48 frames either way.
    EXPECT_NEAR(clip.Length(), 0.1f, 0.001f);
    // Constant input should stay constant. The middle is read because a resampling filter may ramp
    // at the two ends.
    EXPECT_NEAR(clip.Samples().at(clip.Samples().size() / 2), 1000, 4);

    auto made = AudioClip::FromSamples("tone", std::vector<float>(2400, 0.5f), 1, 24000);
    EXPECT_EQ(made->LoadState(), AudioDataLoadState::Loaded);
    EXPECT_NEAR(made->Length(), 0.1f, 0.001f);
}

TEST_F(AudioClipTest, FileThatCannotBeDecodedFailsWithOneWarningNamingIt) {
    struct Case {
        const char* name;
        std::vector<char> bytes;  // empty: no file at all
    };
    const std::string text = "this is not a sound";
    // The torn file is 15 bytes long: it ends inside the fmt tag, although its RIFF size promises
    // 36 more bytes after the first 8.
    const std::vector<Case> cases{
        {"missing.wav", {}},
        {"garbage.wav", std::vector<char>(text.begin(), text.end())},
        {"torn.wav", {'R', 'I', 'F', 'F', 0x24, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        const fs::path path = c.bytes.empty() ? dir / c.name : WriteFile(c.name, c.bytes);
        AudioClip clip("broken", path);

        EXPECT_FALSE(clip.LoadAudioData());
        EXPECT_EQ(clip.LoadState(), AudioDataLoadState::Failed);
        EXPECT_EQ(clip.SampleFrames(), 0);
        ASSERT_EQ(log.Count(engine::LogLevel::Warning), 1);
        EXPECT_TRUE(log.Contains(path.string()));
    }
}

// Players replace sound files: each of these headers once reached undefined behaviour or loaded
// bytes that are not in the file.
TEST_F(AudioClipTest, CraftedHeadersAreRefusedNamingTheFileAndTheField) {
    // 480 samples make 960 data bytes, so the good file is 1004 bytes long and its RIFF size is
    // 996.
    const std::vector<int16_t> pcm(480, 100);
    std::ifstream in(WriteWav("good.wav", kPcm, 1, 48000, pcm), std::ios::binary);
    const std::vector<char> good{std::istreambuf_iterator<char>(in), {}};
    struct Case {
        const char* name;
        size_t offset;  // into the 44-byte header WriteWav makes
        size_t width;
        uint32_t value;
        const char* fragment;
    };
    // Each row changes one field, which may then disagree with others too: with no channels, the
    // block of 2 bytes no longer fits either. The fragment therefore also fixes which complaint
    // the warning must carry.
    const Case cases[] = {
        {"huge-rate", 24, 4, 0xFFFFFFF0u, "a sample rate of 4294967280 Hz"},
        {"zero-rate", 24, 4, 0, "a sample rate of 0 Hz"},
        {"no-channels", 22, 2, 0, "0 channels"},
        {"data-past-end", 40, 4, 0x7FFFFFFFu, "chunk \"data\" of 2147483647 bytes runs past the end"},
        {"riff-past-end", 4, 4, 0xFFFFFF00u, "RIFF size (4294967040 bytes) runs past the end"},
        {"byte-rate", 28, 4, 12345, "a byte rate of 12345"},
        {"block-align", 32, 2, 7, "a block of 7 bytes"},
        {"24-bit", 34, 2, 24, "at 24 bits"},
        {"short-fmt", 16, 4, 8, "fmt chunk is 8 bytes, fewer than 16"},
        {"adpcm", 20, 2, 2, "format 2 at 16 bits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.Clear();
        std::vector<char> bytes = good;
        // Lowest byte first, as WAV stores numbers: 24 at offset 34 becomes the bytes 24 and 0.
        for (size_t i = 0; i < c.width; ++i) bytes[c.offset + i] = static_cast<char>(c.value >> (8 * i));
        const fs::path path = WriteFile(std::string(c.name) + ".wav", bytes);
        AudioClip clip("crafted", path);

        EXPECT_FALSE(clip.LoadAudioData());
        EXPECT_EQ(clip.LoadState(), AudioDataLoadState::Failed);
        EXPECT_EQ(clip.SampleFrames(), 0);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_THAT(log.Lines()[0].message, testing::AllOf(testing::HasSubstr(path.string()), testing::HasSubstr(c.fragment)));
    }
}

// A FIFO would block the game before its first frame.
TEST_F(AudioClipTest, AFileThatIsNotARegularFileIsRefusedUnopened) {
    // Opening a FIFO to read waits for a writer, and none comes here. A clip that opened it would
    // hang the test, not fail it; /dev/zero opens at once but never ends.
    ASSERT_EQ(::mkfifo((dir / "fifo.wav").c_str(), 0600), 0);
    for (const fs::path& path : {dir / "fifo.wav", fs::path("/dev/zero")}) {
        SCOPED_TRACE(path);
        log.Clear();
        AudioClip clip("special", path);
        EXPECT_FALSE(clip.LoadAudioData());
        EXPECT_TRUE(log.Contains(path.string() + ": is not a regular file"));
    }
}

TEST_F(AudioClipTest, SamplesMadeInCodeMustBeWholeMonoOrStereoFrames) {
    // Three samples do not divide into stereo frames. The six below do make one whole frame of six
    // channels, so there the channel count itself is refused.
    EXPECT_THROW(AudioClip::FromSamples("odd", std::vector<float>(3), 2), std::invalid_argument);
    EXPECT_THROW(AudioClip::FromSamples("surround", std::vector<float>(6), 6), std::invalid_argument);
    EXPECT_EQ(AudioClip::FromSamples("pair", std::vector<float>(4), 2)->SampleFrames(), 2);
}

TEST_F(AudioClipTest, LoadingAClipLoadsItsTakesAndAnswersForItselfAlone) {
    const std::vector<int16_t> pcm(480, 100);
    AudioClip cry("BossLa", WriteWav("BossLa.wav", kPcm, 1, 48000, pcm));
    auto second = std::make_shared<AudioClip>("BossLa2", WriteWav("BossLa2.wav", kPcm, 1, 48000, pcm));
    auto broken = std::make_shared<AudioClip>("BossLa3", dir / "missing.wav");
    cry.AddTake(second);
    cry.AddTake(broken);

    // The result is the clip's own: the missing take fails and logs the single warning, yet the
    // call still returns true.
    EXPECT_TRUE(cry.LoadAudioData());
    EXPECT_EQ(second->LoadState(), AudioDataLoadState::Loaded);
    EXPECT_EQ(second->SampleFrames(), 480);
    EXPECT_EQ(broken->LoadState(), AudioDataLoadState::Failed);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(AudioClipTest, AClipCannotBeItsOwnTake) {
    auto clip = AudioClip::FromSamples("BossLa", std::vector<float>(10, 0.0f), 1);
    EXPECT_THROW(clip->AddTake(clip), std::invalid_argument);
    EXPECT_THROW(clip->AddTake(nullptr), std::invalid_argument);
    // Both refused calls must leave the list of takes as it was.
    EXPECT_TRUE(clip->Takes().empty());
}

}  // namespace
