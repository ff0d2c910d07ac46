/*
 * Draws short texts into textures from a built-in table of dot letters, and wraps finished
 * textures as sprites. LabelSprite marks the letters' dots in a mask, sums the mask into a table,
 * then picks each pixel's colour from the two. MakeSprite starts from ready colours and leaves
 * their conversion to StoreColors. Both end in WholeSprite.
 */
#include "ui/pixel_text.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

namespace ui {
namespace {

using engine::Color;

// Five columns by seven rows, top row first.
using Glyph = std::array<const char*, 7>;

// The pointer leads into the static table, so it stays valid after the call. Null means no such
// letter; lower case has no entries, so the caller folds it first.
const Glyph* FindGlyph(char c) {
    static const std::pair<char, Glyph> kGlyphs[] = {
        {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
        {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
        {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
        {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
        {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
        {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
        {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
        {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
        {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
        {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
        {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
        {'N', {"#...#", "#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#"}},
        {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
        {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
        {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
        {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
        {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
        {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
        {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
        {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
        {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
        {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
        {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
        {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
        {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
        {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
        {'3', {"#####", "...#.", "..#..", "...#.", "....#", "#...#", ".###."}},
        {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
        {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
        {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
        {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
        {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
        {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
        {'!', {"..#..", "..#..", "..#..", "..#..", "..#..", ".....", "..#.."}},
        {'-', {".....", ".....", ".....", "#####", ".....", ".....", "....."}},
        {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    };
    for (const auto& [letter, glyph] : kGlyphs)
        if (letter == c) return &glyph;
    return nullptr;
}

// Clamped first, because casting a float beyond a byte's range is undefined. The cast drops the
// fraction: 0.5 gives 127.5 + 0.5 = 128, and 1 gives 255.5, cut to 255.
std::array<uint8_t, 4> Bytes(Color c) {
    const float channels[] = {c.r, c.g, c.b, c.a};
    std::array<uint8_t, 4> bytes;
    // Rounded by adding a half: lround's call per channel was half the cost of the bar's pictures.
    for (int k = 0; k < 4; ++k)
        bytes[static_cast<size_t>(k)] =
            static_cast<uint8_t>(std::clamp(channels[k], 0.0f, 1.0f) * 255.0f + 0.5f);
    return bytes;
}

}  // namespace

std::shared_ptr<engine::Sprite> MakeSprite(std::string name, int width, int height,
                                           const std::vector<Color>& pixels) {
    auto texture = std::make_shared<engine::Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(pixels.size() * 4);
    StoreColors(*texture, pixels);
    return WholeSprite(std::move(texture));
}

// The buffer must already hold four bytes for each entry of `pixels`: it is overwritten in place,
// never resized.
void StoreColors(engine::Texture& texture, const std::vector<Color>& pixels) {
    for (size_t i = 0; i < pixels.size(); ++i) std::memcpy(&texture.rgba[i * 4], Bytes(pixels[i]).data(), 4);
}

std::shared_ptr<engine::Sprite> WholeSprite(std::shared_ptr<engine::Texture> texture) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = texture->name;
    sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
    // Moved last, since the name and size above are read through this pointer.
    sprite->texture = std::move(texture);
    return sprite;
}

std::shared_ptr<engine::Sprite> LabelSprite(std::string name, std::string_view text, Color fill,
                                            Color outline, int pixel) {
    pixel = std::max(pixel, 1);
    // With `pixel` 6 the border is 3 and the margin 4, one more than the outline needs, so the
    // texture's outermost pixels stay clear. A `pixel` of 1 would halve to 0, so the border is
    // held at 1.
    const int border = std::max(1, pixel / 2);
    const int margin = border + 1;
    // A letter takes five columns and a gap, with no gap after the last: 9 letters give 9 * 6 - 1
    // = 53, so at `pixel` 6 the texture is 53 * 6 + 8 = 326 wide. An empty text would give -1 and
    // gets one blank column instead.
    const int columns = std::max(1, static_cast<int>(text.size()) * 6 - 1);
    const int width = columns * pixel + 2 * margin;
    const int height = 7 * pixel + 2 * margin;
    std::vector<bool> lit(static_cast<size_t>(width) * height, false);
    for (size_t i = 0; i < text.size(); ++i) {
        const char upper =
            (text[i] >= 'a' && text[i] <= 'z') ? static_cast<char>(text[i] - 'a' + 'A') : text[i];
        const Glyph* glyph = FindGlyph(upper);
        // Places come from the letter's index, so a character without a glyph still takes up its
        // six columns.
        if (!glyph) continue;
        for (int row = 0; row < 7; ++row)
            for (int col = 0; col < 5; ++col) {
                if ((*glyph)[row][col] != '#') continue;
                const int x0 = margin + (static_cast<int>(i) * 6 + col) * pixel;
                const int y0 = margin + (6 - row) * pixel;  // the texture's first row is its bottom
                for (int y = y0; y < y0 + pixel; ++y)
                    for (int x = x0; x < x0 + pixel; ++x) lit[static_cast<size_t>(y) * width + x] = true;
            }
    }
    // Lit dots summed over every rectangle from the origin, so that the square round each pixel
    // is asked for lit dots in four reads.
    std::vector<int> sums(static_cast<size_t>(width + 1) * (height + 1), 0);
    // Entry (x, y) counts the lit pixels left of x and below y. The extra first row and column
    // stay zero, so the edges need no special case.
    auto sum = [&](int x, int y) -> int& { return sums[static_cast<size_t>(y) * (width + 1) + x]; };
    // Each entry builds on its left and lower neighbours, less their overlap, so both loops must
    // run upwards.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            sum(x + 1, y + 1) =
                lit[static_cast<size_t>(y) * width + x] + sum(x, y + 1) + sum(x + 1, y) - sum(x, y);
    // Each pixel is the fill, the outline or clear (the outline's colour, so that filtering at the
    // edge keeps it): the three turned into bytes once.
    const std::array<uint8_t, 4> lit4 = Bytes(fill), rim = Bytes(outline),
                                 clear = Bytes({outline.r, outline.g, outline.b, 0});
    auto texture = std::make_shared<engine::Texture>();
    texture->name = std::move(name);
    texture->width = width;
    texture->height = height;
    texture->rgba.resize(lit.size() * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t at = static_cast<size_t>(y) * width + x;
            const std::array<uint8_t, 4>* color = &clear;
            // The mask is asked first: a lit pixel's square contains itself, so it would otherwise
            // come out as outline.
            if (lit[at]) {
                color = &lit4;
            } else {
                // The upper ends are exclusive: at x = 10 with a border of 3 the square runs from
                // 7 to 14 and covers 7 to 13. Clipping keeps the reads inside the table.
                const int x0 = std::max(x - border, 0), x1 = std::min(x + border + 1, width);
                const int y0 = std::max(y - border, 0), y1 = std::min(y + border + 1, height);
                // The strips left of and below the square are taken off; their shared corner goes
                // twice, so it is added back once.
                if (sum(x1, y1) - sum(x0, y1) - sum(x1, y0) + sum(x0, y0) > 0) color = &rim;
            }
            std::memcpy(&texture->rgba[at * 4], color->data(), 4);
        }
    }
    return WholeSprite(std::move(texture));
}

}  // namespace ui
