// Writes every clip the game plays as a 16-bit mono WAV file into the folder it is given.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tools/sound_gen/levels.hpp"
#include "tools/sound_gen/recipes.hpp"

namespace {

using namespace soundgen;

constexpr float kLoudnessDb = -12.0f;  // every clip is brought to this loudness ...
constexpr float kCeiling = 0.89f;      // ... and its peaks softly held under about -1 dBFS

// Gain to the target loudness through a soft limiter; the gain is searched because limiting lowers
// the loudness it reaches.
void Normalise(Buffer& b) {
    const Buffer dry = b;
    float gainDb = kLoudnessDb - LoudnessDb(dry, kRate);
    for (int pass = 0; pass < 6; ++pass) {
        const float gain = std::pow(10.0f, gainDb / 20);
        for (size_t i = 0; i < b.size(); ++i) b[i] = kCeiling * std::tanh(dry[i] * gain / kCeiling);
        gainDb += kLoudnessDb - LoudnessDb(b, kRate);
    }
}

bool WriteWav(const std::filesystem::path& path, const Buffer& b) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto u32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    const uint32_t dataBytes = static_cast<uint32_t>(b.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (float x : b)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(x, -1.0f, 1.0f) * 32767))));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: sound_gen OUTPUT_FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const Recipe& recipe : Recipes()) {
        Buffer b = recipe.make();
        Normalise(b);
        const auto path = folder / (recipe.name + ".wav");
        if (!WriteWav(path, b)) {
            std::fprintf(stderr, "sound_gen: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
