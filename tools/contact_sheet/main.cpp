// contact_sheet: lays pictures out in a grid, each shrunk to one cell width and labelled under it
// with the game's font, into one PNG. For the docs' screenshots.
//
//   contact_sheet -o OUT.png [--columns N] [--cell-width PX] [--no-labels] PICTURE[=LABEL]...
//
// A picture's label is the text after '=', else its file name without the extension.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/font.hpp"
#include "engine/render/image_file.hpp"

namespace {

// Used as the border round the whole sheet and as the gap between cells.
constexpr int kMargin = 8;
// Sets the font's size and, times 1.5, the height of the strip under each cell.
constexpr float kLabelPixels = 20;
constexpr uint8_t kBackground[3] = {32, 32, 36};

// Path and label are filled while the arguments are read; the picture stays null until the loading
// pass after that.
struct Entry {
    std::string path;
    std::string label;
    std::shared_ptr<engine::Texture> picture;  // rows bottom first
};

// RGB, first row at the top.
struct Sheet {
    int width = 0, height = 0;
    // Four bytes a pixel. The fourth, alpha, is set to 255 once when main paints the background;
    // the drawing functions write only the first three.
    std::vector<uint8_t> rgba;
    // No bounds check: callers keep x and y inside the sheet. Widening y first makes the product
    // size_t, so large sheets do not overflow int. With width 100, pixel (3, 2) starts at (200 +
    // 3) * 4 = 812.
    uint8_t* At(int x, int y) { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// The picture shrunk (or grown) by area into the w x h box at (left, top).
void Place(Sheet& sheet, const engine::Texture& picture, int left, int top, int w, int h) {
    // Source pixels per sheet pixel: above 1 when shrinking, below 1 when growing.
    const float sx = static_cast<float>(picture.width) / w, sy = static_cast<float>(picture.height) / h;
    for (int y = 0; y < h; ++y) {
        // Source rows y0 up to but not including y1 make up one sheet row, at least one, so
        // growing repeats pixels instead of averaging nothing. From 1000 to 270 pixels the scale
        // is about 3.7, and index 1 covers 3 to 6; from 100 to 200 it is 0.5, and index 3 covers
        // just 1.
        const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, static_cast<int>((y + 1) * sy));
        for (int x = 0; x < w; ++x) {
            const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, static_cast<int>((x + 1) * sx));
            unsigned sum[3] = {0, 0, 0}, count = 0;
            for (int py = y0; py < std::min(y1, picture.height); ++py) {
                // The picture's rows count from the bottom, the sheet's from the top.
                const uint8_t* row = &picture.rgba[static_cast<size_t>(picture.height - 1 - py) * picture.width * 4];
                // The upper limit is cut at the picture's edge, since the forced minimum of one or
                // float rounding could step over it.
                for (int px = x0; px < std::min(x1, picture.width); ++px, ++count)
                    for (int c = 0; c < 3; ++c) sum[c] += row[px * 4 + c];
            }
            uint8_t* out = sheet.At(left + x, top + y);
            // An empty range gives black rather than a division by zero.
            for (int c = 0; c < 3; ++c) out[c] = static_cast<uint8_t>(count ? sum[c] / count : 0);
        }
    }
}

// White text centred on [left, left + width), its baseline at `baseline` (rows from the top).
void Label(Sheet& sheet, const engine::Font& font, const std::string& text, int left, int width, int baseline) {
    const engine::Texture& atlas = *font.Atlas();
    // The width is measured in a pass of its own because centring needs it before the first glyph
    // is drawn. Characters without a glyph add nothing here and are skipped below, so both passes
    // agree.
    float textWidth = 0;
    for (const char c : text)
        if (const auto* g = font.Find(static_cast<unsigned char>(c))) textWidth += g->advance;
    // Text of 100 pixels in a cell of 270 starts 85 in. Text wider than the cell starts at its
    // left edge and loses its right end to the clipping below.
    float pen = left + std::max(0.0f, (width - textWidth) / 2);
    for (const char c : text) {
        const engine::Font::Glyph* g = font.Find(static_cast<unsigned char>(c));
        if (!g) continue;
        // The glyph's corners are fractions of the atlas; times its size they become whole texels.
        const int ax = static_cast<int>(std::lround(g->uvMin.x * atlas.width));
        const int ay = static_cast<int>(std::lround(g->uvMin.y * atlas.height));
        const int gw = static_cast<int>(std::lround((g->uvMax.x - g->uvMin.x) * atlas.width));
        const int gh = static_cast<int>(std::lround((g->uvMax.y - g->uvMin.y) * atlas.height));
        for (int gy = 0; gy < gh; ++gy) {
            // Glyph rows count upward and sheet rows downward. With the baseline at 100 and min.y
            // 0, row 0 goes to 99 and row 1 to 98; a glyph reaching 4 below the baseline begins at
            // 103.
            const int y = baseline - static_cast<int>(std::lround(g->min.y)) - gy - 1;
            for (int gx = 0; gx < gw; ++gx) {
                const int x = static_cast<int>(std::lround(pen + g->min.x)) + gx;
                // Keeps a glyph out of neighbouring cells and off memory outside the sheet, as At
                // does not check.
                if (x < left || x >= left + width || y < 0 || y >= sheet.height) continue;
                // The atlas's alpha is the glyph's coverage of the pixel. It blends white over
                // what is there: a background of 32 at half coverage becomes 143.
                const float a = atlas.rgba[(static_cast<size_t>(ay + gy) * atlas.width + ax + gx) * 4 + 3] / 255.0f;
                uint8_t* out = sheet.At(x, y);
                for (int ch = 0; ch < 3; ++ch) out[ch] = static_cast<uint8_t>(out[ch] * (1 - a) + 255 * a);
            }
        }
        // The pen keeps its fraction and is rounded afresh for each glyph, so rounding errors do
        // not add up along the label.
        pen += g->advance;
    }
}

// Wrong arguments exit with 2, failures in reading or writing with 1, so a calling script can tell
// them apart.
int Usage() {
    std::fputs("usage: contact_sheet -o OUT.png [--columns N] [--cell-width PX] [--no-labels] PICTURE[=LABEL]...\n",
               stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out;
    int columns = 4, cellWidth = 270;
    bool labels = true;
    std::vector<Entry> entries;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that needs a value but comes last fails its own branch, falls to the one for a
        // leading '-' and ends in the usage text.
        const bool hasValue = i + 1 < argc;
        if (arg == "-o" && hasValue) {
            out = argv[++i];
        } else if (arg == "--columns" && hasValue) {
            // atoi gives 0 for text that is no number, which the range check after the loop turns
            // away; the cell width is handled the same way.
            columns = std::atoi(argv[++i]);
        } else if (arg == "--cell-width" && hasValue) {
            cellWidth = std::atoi(argv[++i]);
        } else if (arg == "--no-labels") {
            labels = false;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            // Only the first '=' splits: "a.png=Level=2" gets the label "Level=2", and
            // "shots/a.png" gets "a". Without '=' find returns npos, and substr(0, npos) is the
            // whole argument.
            const size_t eq = arg.find('=');
            Entry e;
            e.path = arg.substr(0, eq);
            e.label = eq == std::string::npos ? std::filesystem::path(e.path).stem().string() : arg.substr(eq + 1);
            entries.push_back(std::move(e));
        }
    }
    // Columns of at least 1 also protect the divisions by `columns` below.
    if (out.empty() || entries.empty() || columns < 1 || cellWidth < 8) return Usage();
    // All pictures are loaded before anything is laid out, because the first one sets the cell's
    // shape, and one unreadable file ends the run before any output is written.
    for (Entry& e : entries) {
        e.picture = engine::ImageFile::LoadTexture(e.path);
        if (!e.picture) {
            std::fprintf(stderr, "contact_sheet: cannot read '%s'\n", e.path.c_str());
            return 1;
        }
    }

    std::shared_ptr<engine::Font> font;
    if (labels) {
        font = engine::Font::Load(engine::Font::kDefaultPath, kLabelPixels);
        if (!font) {
            std::fputs("contact_sheet: the font is missing; the sheet goes without labels\n", stderr);
            // From here on `labels` being true means the font is loaded, which the drawing loop
            // relies on when it dereferences it.
            labels = false;
        }
    }
    // Every cell has the first picture's shape; another shape is fitted inside it.
    const engine::Texture& first = *entries.front().picture;
    // A first picture of 1920 x 1080 at cell width 270 gives 291600 / 1920 = 151 rows. The minimum
    // of 1 covers very wide, flat pictures.
    const int cellHeight = std::max(1, cellWidth * first.height / first.width);
    const int labelHeight = labels ? static_cast<int>(kLabelPixels * 1.5f) : 0;
    // Division rounded up: 5 pictures in 4 columns make 8 / 4 = 2 rows.
    const int rows = (static_cast<int>(entries.size()) + columns - 1) / columns;
    // With fewer pictures than columns the sheet is only as wide as the pictures need.
    const int used = std::min(columns, static_cast<int>(entries.size()));
    Sheet sheet;
    // Four cells of 270 come to 8 + 4 * 278 = 1120 pixels.
    sheet.width = kMargin + used * (cellWidth + kMargin);
    sheet.height = kMargin + rows * (cellHeight + labelHeight + kMargin);
    sheet.rgba.resize(static_cast<size_t>(sheet.width) * sheet.height * 4);
    for (size_t i = 0; i < sheet.rgba.size(); i += 4) {
        std::copy(kBackground, kBackground + 3, &sheet.rgba[i]);
        sheet.rgba[i + 3] = 255;
    }
    for (size_t i = 0; i < entries.size(); ++i) {
        const engine::Texture& p = *entries[i].picture;
        // Cells fill row by row: with 4 columns, index 5 lands in column 1 of row 1, and its left
        // edge is 8 + 278 = 286.
        const int left = kMargin + static_cast<int>(i % columns) * (cellWidth + kMargin);
        const int top = kMargin + static_cast<int>(i / columns) * (cellHeight + labelHeight + kMargin);
        // The smaller ratio lets both sides fit. A 1080 x 1920 picture in a 270 x 151 cell is
        // scaled by about 0.079 to a width of 84, and the (270 - 84) / 2 = 93 pixels left on each
        // side keep the background.
        const float fit = std::min(static_cast<float>(cellWidth) / p.width, static_cast<float>(cellHeight) / p.height);
        const int w = std::max(1, static_cast<int>(p.width * fit)), h = std::max(1, static_cast<int>(p.height * fit));
        Place(sheet, p, left + (cellWidth - w) / 2, top + (cellHeight - h) / 2, w, h);
        // Drawn after the picture, with the baseline one ascent plus 4 pixels under the cell, so
        // tall letters stay clear of the picture.
        if (labels)
            Label(sheet, *font, entries[i].label, left, cellWidth,
                  top + cellHeight + static_cast<int>(font->Ascent()) + 4);
    }
    // The success line is printed only once the file has been written.
    if (!engine::ImageFile::WritePng(out, sheet.width, sheet.height, sheet.rgba)) return 1;
    std::printf("contact_sheet: %s (%zu pictures)\n", out.c_str(), entries.size());
    return 0;
}
