/*
 * Bakes a TrueType file into one white texture with coverage in alpha, plus a table of glyph quads
 * measured from the pen. Load reads the whole file, packs the letters of kRanges into a square,
 * cuts the unused rows and flips the picture so that its first row is the bottom one. Glyph boxes
 * and texture coordinates are turned from y down to y up in the same way, so the two flips must
 * stay in step.
 */
#include "engine/render/font.hpp"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <vector>

#include "engine/log/log.hpp"

namespace engine {
namespace {

struct CodeRange {
    int first;
    int count;
};

// Basic Latin, Latin-1, Latin Extended-A and -B, and the Vietnamese block.
constexpr std::array<CodeRange, 4> kRanges{{{32, 95}, {160, 224}, {384, 208}, {0x1EA0, 90}}};
// The side of the square the glyphs are packed into; at one coverage byte per pixel it takes 1 MiB
// while baking.
constexpr int kAtlasSize = 1024;

}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, float pixelHeight) {
    // Opened at its end so that tellg gives the size; a failed tellg gives -1, which is clamped to
    // an empty buffer below.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) {
        Log::Warning("font '" + path + "' cannot be read; text will not show");
        return nullptr;
    }
    // In one read: a character at a time costs milliseconds of start-up for a large font.
    std::vector<unsigned char> ttf(static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0)));
    file.seekg(0);
    file.read(reinterpret_cast<char*>(ttf.data()), static_cast<std::streamsize>(ttf.size()));
    // A short read sets the stream's fail state, and clearing the buffer sends it down the same
    // path as an empty file.
    if (!file) ttf.clear();
    stbtt_fontinfo info;
    if (ttf.empty() || !stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0))) {
        Log::Warning("font '" + path + "' is not a TrueType font; text will not show");
        return nullptr;
    }

    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    std::vector<std::vector<stbtt_packedchar>> packed(kRanges.size());
    std::vector<stbtt_pack_range> ranges(kRanges.size());
    for (size_t i = 0; i < kRanges.size(); ++i) {
        packed[i].resize(static_cast<size_t>(kRanges[i].count));
        ranges[i] = {};
        ranges[i].font_size = pixelHeight;
        ranges[i].first_unicode_codepoint_in_range = kRanges[i].first;
        ranges[i].num_chars = kRanges[i].count;
        // The packer writes through this pointer, so the vectors in `packed` must not be resized
        // before packing ends.
        ranges[i].chardata_for_range = packed[i].data();
    }
    stbtt_pack_context pack;
    // Stride 0 means rows without gaps, and the padding of 1 keeps a pixel between glyphs so that
    // linear filtering does not pick up a neighbour.
    if (!stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr)) {
        Log::Warning("font '" + path + "': out of memory while baking");
        return nullptr;
    }
    stbtt_PackSetSkipMissingCodepoints(&pack, 1);
    const int ok = stbtt_PackFontRanges(&pack, ttf.data(), 0, ranges.data(), static_cast<int>(ranges.size()));
    stbtt_PackEnd(&pack);
    if (!ok) {
        Log::Warning("font '" + path + "' does not fit its atlas at " + std::to_string(pixelHeight) + " px");
        return nullptr;
    }

    auto font = std::make_shared<Font>();
    font->pixelHeight = pixelHeight;
    int asc = 0, desc = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &asc, &desc, &gap);
    // The metrics come in font units; this factor makes ascent minus descent equal pixelHeight,
    // the same size the glyphs are baked at.
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    font->ascent = static_cast<float>(asc) * scale;
    font->descent = static_cast<float>(desc) * scale;
    font->lineGap = static_cast<float>(gap) * scale;

    // The glyphs fill the square from the top; the atlas keeps only the rows they use.
    int height = 1;
    // y1 is the row just past a glyph, so the largest one is the number of rows to keep. Starting
    // from 1 keeps the divisions by `rows` defined.
    for (const auto& range : packed)
        for (const stbtt_packedchar& c : range) height = std::max(height, static_cast<int>(c.y1));
    const float width = static_cast<float>(kAtlasSize), rows = static_cast<float>(height);
    for (size_t r = 0; r < kRanges.size(); ++r) {
        for (int i = 0; i < kRanges[r].count; ++i) {
            // Offsets count downwards, so they are negated and swapped: yoff -30 and yoff2 2
            // become min.y -2 and max.y 30.
            const stbtt_packedchar& c = packed[r][static_cast<size_t>(i)];
            const char32_t codepoint = static_cast<char32_t>(kRanges[r].first + i);
            // An empty box alone does not drop a letter: a space has one too, and its advance is
            // needed.
            if (c.x1 == c.x0 && c.xadvance == 0) continue;  // not in the font
            // The atlas is flipped below so that its first row is the bottom one.
            font->glyphs[codepoint] = Glyph{{c.xoff, -c.yoff2},
                                            {c.xoff2, -c.yoff},
                                            {c.x0 / width, 1 - c.y1 / rows},
                                            {c.x1 / width, 1 - c.y0 / rows},
                                            c.xadvance};
        }
    }

    auto atlas = std::make_shared<Texture>();
    atlas->name = "Font " + path;
    atlas->width = kAtlasSize;
    atlas->height = height;
    atlas->rgba.resize(static_cast<size_t>(kAtlasSize) * static_cast<size_t>(height) * 4);
    for (int y = 0; y < height; ++y) {
        // Rows are read in reverse: with 300 kept rows, y 0 takes row 299 and y 299 takes row 0.
        const unsigned char* src = &coverage[static_cast<size_t>(height - 1 - y) * kAtlasSize];
        uint8_t* dst = &atlas->rgba[static_cast<size_t>(y) * kAtlasSize * 4];
        for (int x = 0; x < kAtlasSize; ++x) {
            // White even where coverage is 0, so filtering at a letter's edge does not darken its
            // colour.
            dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
            dst[x * 4 + 3] = src[x];
        }
    }
    font->atlas = std::move(atlas);
    return font;
}

const std::shared_ptr<Font>& Font::Default() {
    static const std::shared_ptr<Font> font = Load(kDefaultPath);
    return font;
}

const Font::Glyph* Font::Find(char32_t codepoint) const {
    auto it = glyphs.find(codepoint);
    return it == glyphs.end() ? nullptr : &it->second;
}

}  // namespace engine
