#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// A TrueType font baked into an atlas texture: white, with coverage in alpha. Holds Latin
// (with its supplements and extensions) and Vietnamese letters.
class Font {
  public:
    // A glyph's quad relative to the pen on the baseline, in atlas pixels, y up.
    struct Glyph {
        Vector2 min;
        Vector2 max;
        Vector2 uvMin;
        Vector2 uvMax;
        float advance = 0;
    };

    // Null, with a warning naming the file, when it cannot be read or baked.
    static std::shared_ptr<Font> Load(const std::string& path, float pixelHeight = 48);
    // DejaVu Sans, loaded once; null (with one warning) when it is not installed.
    static const std::shared_ptr<Font>& Default();
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Null for a letter the atlas does not hold.
    const Glyph* Find(char32_t codepoint) const;
    float PixelHeight() const { return pixelHeight; }
    // Above and below the baseline (descent is negative), and the gap between lines, in pixels.
    float Ascent() const { return ascent; }
    float Descent() const { return descent; }
    float LineGap() const { return lineGap; }
    const std::shared_ptr<Texture>& Atlas() const { return atlas; }

  private:
    std::unordered_map<char32_t, Glyph> glyphs;
    std::shared_ptr<Texture> atlas;
    float pixelHeight = 0;
    float ascent = 0;
    float descent = 0;
    float lineGap = 0;
};

}  // namespace engine
