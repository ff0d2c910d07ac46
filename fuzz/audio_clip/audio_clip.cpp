// Any bytes as a sound file: the clip loads as whole mono or stereo frames, or fails with exactly one
// warning and no samples.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "engine/log/log.hpp"

namespace {

namespace fs = std::filesystem;

const fs::path& File() {
    static const fs::path file = [] {
        engine::Log::SetStderrEnabled(false);
        std::string pattern = (fs::temp_directory_path() / "boss_arena_fuzz_clip_XXXXXX").string();
        // mkdtemp writes the real name over the six X's, so it needs a writable string.
        if (!::mkdtemp(pattern.data())) std::abort();
        return fs::path(pattern) / "clip.wav";
    }();
    return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The stream is a temporary that closes at the end of this statement, so the bytes are on file
    // before the clip reads them.
    std::ofstream(File(), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    engine::LogCapture log;
    engine::AudioClip clip("fuzzed", File());
    const bool loaded = clip.LoadAudioData();
    if (loaded != (clip.LoadState() == engine::AudioDataLoadState::Loaded)) std::abort();
    if (loaded) {
        // The channel count is tested first, so the remainder is only taken by 1 or 2.
        if ((clip.Channels() != 1 && clip.Channels() != 2) || clip.Samples().size() % clip.Channels() != 0 ||
            !log.Lines().empty())
            std::abort();
    } else if (clip.SampleFrames() != 0 || log.Lines().size() != 1) {
        std::abort();
    }
    return 0;
}
