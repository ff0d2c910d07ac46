/*
 * Turns a string into a mesh of textured quads, one for each glyph with a visible width. The text
 * is decoded to code points, gathered into lines that may wrap at spaces, then placed by pivot and
 * alignment. Layout runs in font pixels; corners are scaled to local units as they are written.
 * The mesh is kept with the settings and text it came from, so asking again without a change costs
 * only a comparison.
 */
#include "engine/render/text_mesh.hpp"

#include <algorithm>
#include <vector>

namespace engine {
namespace {

// Decodes UTF-8; a malformed byte becomes U+FFFD.
std::vector<char32_t> Decode(const std::string& s) {
    std::vector<char32_t> out;
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte tells how many bytes follow; -1 marks a stray continuation byte or an
        // invalid lead. A sequence cut off by the end of the string fails the check below before
        // it is read.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The longer the sequence, the fewer payload bits in its lead: for C3 A9 the mask 0x1F
        // leaves 3, and 3 << 6 | 0x29 gives U+00E9.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto n = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((n >> 6) != 2) ok = false;
            cp = (cp << 6) | (n & 0x3F);
        }
        out.push_back(ok ? cp : 0xFFFD);
        // A bad sequence uses up only its lead byte, so C3 41 yields U+FFFD and then 'A'.
        i += ok ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

}  // namespace

const std::shared_ptr<Font>& TextMesh::UsedFont() const {
    return font ? font : Font::Default();
}

// A setting that shapes the mesh must be listed here, in the order of Layout's fields, or changing
// it will not cause a rebuild. The font is resolved first, so a different default font counts as a
// change.
TextMesh::Layout TextMesh::Current() const {
    return {UsedFont().get(), lineHeight, lineSpacing, wrapWidth, pivot, align, color};
}

const std::shared_ptr<Mesh>& TextMesh::GetMesh() const {
    const Layout now = Current();
    if (mesh && now == built && text == builtText) return mesh;
    auto m = std::make_shared<Mesh>();
    m->name = "Text";
    const Font* f = now.font;
    if (f && !text.empty()) {
        // Local units per font pixel, from the member lineHeight; the local of that name below
        // hides it and is in font pixels.
        const float unit = lineHeight / f->PixelHeight();
        const float lineHeight = (f->Ascent() - f->Descent() + f->LineGap()) * lineSpacing;
        const Font::Glyph* unknown = f->Find('?');
        // Lines as runs of glyphs with their widths, so each can be aligned.
        struct Line {
            std::vector<const Font::Glyph*> glyphs;
            float width = 0;
            size_t space = 0;  // 1 + the index of its last space, 0 for none
            float widthBeforeSpace = 0;
        };
        const float wrapAt = wrapWidth > 0 ? wrapWidth / unit : 0;  // in font pixels
        std::vector<Line> lines(1);
        for (char32_t cp : Decode(text)) {
            if (cp == '\n') {
                lines.emplace_back();
                continue;
            }
            const Font::Glyph* g = f->Find(cp);
            if (!g) g = unknown;
            if (!g) continue;
            Line& line = lines.back();
            if (cp == ' ') {
                line.space = line.glyphs.size() + 1;
                line.widthBeforeSpace = line.width;
            }
            line.glyphs.push_back(g);
            line.width += g->advance;
            // With a limit of 100 and advances of 30, "ab cd" overflows at c (120): the line keeps
            // "ab" at width 60 and c starts the next line at 30.
            if (wrapAt <= 0 || line.width <= wrapAt || line.space == 0) continue;
            // Too wide: what follows the last space goes down a line.
            Line next;
            next.glyphs.assign(line.glyphs.begin() + static_cast<std::ptrdiff_t>(line.space), line.glyphs.end());
            for (const Font::Glyph* moved : next.glyphs) next.width += moved->advance;
            line.glyphs.resize(line.space - 1);
            line.width = line.widthBeforeSpace;
            // Comes last because growing the vector invalidates the reference held in line.
            lines.push_back(std::move(next));
        }
        float widest = 0;
        for (const Line& l : lines) widest = std::max(widest, l.width);
        const float blockHeight = lineHeight * static_cast<float>(lines.size());
        // TextPivot is listed row by row, three to a row: BottomCenter is 7, so column 1 and row
        // 2. Reordering the enum would break this.
        const int column = static_cast<int>(pivot) % 3;
        const int row = static_cast<int>(pivot) / 3;
        const float left = column == 0 ? 0 : column == 1 ? -widest * 0.5f : -widest;
        const float top = row == 0 ? 0 : row == 1 ? blockHeight * 0.5f : blockHeight;
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& line = lines[li];
            float x = left + (align == TextAlign::Left     ? 0
                              : align == TextAlign::Center ? (widest - line.width) * 0.5f
                                                           : widest - line.width);
            const float baseline = top - f->Ascent() - lineHeight * static_cast<float>(li);
            for (const Font::Glyph* g : line.glyphs) {
                // A glyph without width adds no quad but still advances x.
                if (g->max.x > g->min.x) {
                    const auto first = static_cast<uint32_t>(m->vertices.size());
                    const Vector2 lo = (Vector2(x, baseline) + g->min) * unit;
                    const Vector2 hi = (Vector2(x, baseline) + g->max) * unit;
                    m->vertices.insert(m->vertices.end(),
                                       {{lo.x, lo.y, 0}, {hi.x, lo.y, 0}, {hi.x, hi.y, 0}, {lo.x, hi.y, 0}});
                    m->uv.insert(m->uv.end(), {{g->uvMin.x, g->uvMin.y},
                                               {g->uvMax.x, g->uvMin.y},
                                               {g->uvMax.x, g->uvMax.y},
                                               {g->uvMin.x, g->uvMax.y}});
                    // Wound so the front faces -z, towards the viewer.
                    m->triangles.insert(m->triangles.end(),
                                        {first, first + 2, first + 1, first, first + 3, first + 2});
                }
                x += g->advance;
            }
        }
        m->normals.assign(m->vertices.size(), Vector3(0, 0, -1));
        m->colors.assign(m->vertices.size(), color);
    }
    // An empty result is cached too. The old mesh is replaced, not edited, so a shared pointer
    // copied earlier keeps its contents.
    mesh = std::move(m);
    built = now;
    builtText = text;
    return mesh;
}

}  // namespace engine
