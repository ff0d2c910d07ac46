/*
 * Checks how text becomes a mesh: one textured quad for each visible character, laid out in lines,
 * wrapped, anchored, and mapped onto the font's atlas. The tests set a text and its layout fields,
 * then read the mesh from GetMesh, which rebuilds it when something has changed. They rely on the
 * vertex order of four to a letter, with corner 0 at the bottom left, 1 at the bottom right and 2
 * at the top right. The default font must be installed, and each fixture or test checks for it
 * first.
 */
#include "engine/render/text_mesh.hpp"

#include <gtest/gtest.h>

#include "support/engine_fixture.hpp"

namespace {

class TextMeshTest : public testing_support::EngineFixture {
  protected:
    // A fatal failure in SetUp keeps GoogleTest from running the test body, which would otherwise
    // use a missing font.
    void SetUp() override {
        if (!engine::Font::Default()) GTEST_FAIL() << "DejaVu Sans (fonts-dejavu-core) is not installed";
    }
    engine::TextMesh& Text(const char* s) {
        auto& t = World().CreateObject("txtDialog").AddComponent<engine::TextMesh>();
        t.SetText(s);
        return t;
    }
    static size_t Quads(const engine::TextMesh& t) { return t.GetMesh()->vertices.size() / 4; }
};

TEST_F(TextMeshTest, EveryVisibleLetterIsAQuadOfTheAtlas) {
    engine::TextMesh& t = Text("Boss A");
    const auto& mesh = *t.GetMesh();
    EXPECT_EQ(Quads(t), 5u) << "the space advances but draws nothing";
    EXPECT_EQ(mesh.triangles.size(), 5u * 6);
    EXPECT_TRUE(mesh.Validate().empty()) << mesh.Validate();
    for (const engine::Vector2 uv : mesh.uv) {
        EXPECT_GE(uv.x, 0);
        EXPECT_LE(uv.x, 1);
        EXPECT_GE(uv.y, 0);
        EXPECT_LE(uv.y, 1);
    }
    // Atlas pixels under the first letter are inked.
    const engine::Texture& atlas = *t.UsedFont()->Atlas();
    // Corners 0 and 2 are opposite, so their average is the middle of the first letter. The scan
    // then runs along one atlas row through it.
    const engine::Vector2 centre = (mesh.uv[0] + mesh.uv[2]) * 0.5f;
    int inked = 0;
    const int x0 = static_cast<int>(mesh.uv[0].x * atlas.width),
              x1 = static_cast<int>(mesh.uv[2].x * atlas.width);
    const int y = static_cast<int>(centre.y * atlas.height);
    for (int x = x0; x < x1; ++x)
        inked += atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3] > 128;
    EXPECT_GT(inked, 0);
    // An empty text still has a mesh, just one without vertices, so callers need no null check for
    // it.
    EXPECT_TRUE(Text("").GetMesh()->vertices.empty());
}

TEST_F(TextMeshTest, TheAnchorPlacesTheBlockAndLinesStackDownwards) {
    engine::TextMesh& t = Text("AB\nAB");
    t.lineHeight = 1;
    auto [lo, hi] = t.GetMesh()->Bounds();
    EXPECT_NEAR(lo.x + hi.x, 0, 0.05f) << "middle centre: centred across";
    EXPECT_NEAR(lo.y + hi.y, 0, 0.3f) << "and roughly centred up and down";
    EXPECT_GT(hi.y - lo.y, 1.0f) << "two lines are taller than one";

    // Assigning the field is enough; the next GetMesh lays the text out again.
    t.pivot = engine::TextPivot::TopLeft;
    std::tie(lo, hi) = t.GetMesh()->Bounds();
    EXPECT_GE(lo.x, -0.05f);
    EXPECT_LE(hi.y, 0.01f) << "the block hangs below its anchor";
    const auto& v = t.GetMesh()->vertices;
    // A and B take vertices 0 to 7 and the line break draws nothing, so vertex 8 is the bottom
    // left of the second line's A.
    EXPECT_LT(v[8].y, v[0].y - 0.9f) << "the second line's first letter sits a line lower";
    EXPECT_NEAR(v[8].x, v[0].x, 1e-5f);

    t.pivot = engine::TextPivot::BottomRight;
    std::tie(lo, hi) = t.GetMesh()->Bounds();
    EXPECT_LE(hi.x, 0.05f);
    EXPECT_GE(lo.y, -0.3f) << "only descenders may dip below a lower anchor";
}

// Lines break at their last space before the wrap width; a word wider than it keeps a line alone.
TEST_F(TextMeshTest, LinesWrapAtSpacesToStayWithinTheWrapWidth) {
    struct Case {
        const char* text;
        float wrapWidth;
        int lines;
    } cases[] = {
        {"Is that all you've got?", 0, 1},
        {"Is that all you've got?", 100, 1},
        {"Is that all you've got?", 6, 2},
        {"Is that all\nyou've got?", 6, 2},
        {"Unbreakable", 1, 1},
        {"a Unbreakable b", 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" at ") + std::to_string(c.wrapWidth));
        engine::TextMesh& t = Text(c.text);
        t.lineHeight = 1;
        // Anchored at the top left and aligned left, each line starts near x = 0, so the right
        // corner of a quad tells how far its line reaches.
        t.pivot = engine::TextPivot::TopLeft;
        t.align = engine::TextAlign::Left;
        t.wrapWidth = c.wrapWidth;
        const auto& v = t.GetMesh()->vertices;
        ASSERT_FALSE(v.empty());
        // Each quad's corners go bottom left, then bottom right; a quad whose bottom is far below the
        // one before (descenders reach a quarter of a line) starts a line.
        int lines = 1;
        float widest = v[1].x, lineLeft = 0;
        for (size_t q = 1; q < v.size() / 4; ++q) {
            // With a line height of 1, a descender lowers a quad by up to about 0.25, while a new
            // line lowers it by at least about 0.75, even straight after a descender. The limit of
            // 0.6 lies between the two.
            if (v[q * 4].y < v[(q - 1) * 4].y - 0.6f) {
                ++lines;
                lineLeft = 0;
            }
            widest = std::max(widest, v[q * 4 + 1].x - lineLeft);
        }
        EXPECT_EQ(lines, c.lines);
        // A word wider than the limit cannot be broken, so its line is allowed to stick out.
        if (c.wrapWidth > 0 && std::string(c.text).find("Unbreakable") == std::string::npos) {
            EXPECT_LE(widest, c.wrapWidth);
        }
    }
}

TEST_F(TextMeshTest, TheMeshIsRebuiltOnlyWhenSomethingChanged) {
    engine::TextMesh& t = Text("Hello");
    const engine::Mesh* first = t.GetMesh().get();
    EXPECT_EQ(t.GetMesh().get(), first);
    t.SetText("Hello!");
    EXPECT_NE(t.GetMesh().get(), first);
    EXPECT_EQ(Quads(t), 6u);
    const engine::Mesh* second = t.GetMesh().get();
    // The colour and wrap width are plain fields with no setter to mark a change, so GetMesh
    // itself has to notice that they differ from what it last built.
    t.color = {1, 0, 0, 1};
    EXPECT_NE(t.GetMesh().get(), second);
    EXPECT_EQ(t.GetMesh()->colors.front(), (engine::Color{1, 0, 0, 1}));
    const engine::Mesh* third = t.GetMesh().get();
    t.wrapWidth = 0.5f;
    EXPECT_NE(t.GetMesh().get(), third);
}

TEST_F(TextMeshTest, VietnameseLettersAreInTheAtlasAndUnknownOnesShowAsQuestionMarks) {
    const auto& font = *engine::Font::Default();
    for (char32_t c : {U'Đ', U'ồ', U'ữ', U'é', U'ñ'}) EXPECT_NE(font.Find(c), nullptr) << static_cast<int>(c);
    // Three bytes of UTF-8 make one character, so one quad is expected and not three.
    engine::TextMesh& unknown = Text("\xE4\xB8\xAD");  // a CJK letter
    engine::TextMesh& question = Text("?");
    ASSERT_EQ(Quads(unknown), 1u);
    EXPECT_EQ(unknown.GetMesh()->uv, question.GetMesh()->uv);
    // The literal is split because a hex escape takes in every hex digit after it, and b is one:
    // "\xFFb" would be read as a single escape.
    engine::TextMesh& broken = Text(
        "a\xFF"
        "b");
    EXPECT_EQ(Quads(broken), 3u) << "a malformed byte is replaced, not dropped with its neighbours";
}

// The atlas keeps only the rows its glyphs use; each letter's quad still lands on its own ink.
TEST(FontAtlas, KeepsOnlyItsUsedRowsAndEveryLetterMapsOntoItsInk) {
    const std::shared_ptr<engine::Font>& font = engine::Font::Default();
    ASSERT_NE(font, nullptr) << "DejaVu Sans (fonts-dejavu-core) is not installed";
    const engine::Texture& atlas = *font->Atlas();
    EXPECT_LT(atlas.height, atlas.width) << "the glyphs fill less than the square";
    ASSERT_EQ(atlas.rgba.size(), static_cast<size_t>(atlas.width) * atlas.height * 4);
    // Reads the alpha of an atlas pixel; y counts rows in stored order, so row 0 is the bottom
    // one.
    auto alpha = [&](int x, int y) { return atlas.rgba[(static_cast<size_t>(y) * atlas.width + x) * 4 + 3]; };
    // The atlas is flipped, its first rows the bottom of the last glyphs packed.
    int bottomInk = 0;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < atlas.width; ++x) bottomInk += alpha(x, y) > 0;
    EXPECT_GT(bottomInk, 0) << "rows below the last glyph are kept";
    // Covers the printable ASCII characters from ! to ~. The space, 32, is left out because it has
    // no ink to find.
    for (char32_t c = 33; c < 127; ++c) {
        const engine::Font::Glyph* g = font->Find(c);
        ASSERT_NE(g, nullptr) << static_cast<int>(c);
        EXPECT_GE(g->uvMin.y, 0.0f);
        EXPECT_LE(g->uvMax.y, 1.0f);
        // The middle row and column of the quad cross the letter's strokes.
        const int x0 = static_cast<int>(g->uvMin.x * atlas.width),
                  x1 = static_cast<int>(g->uvMax.x * atlas.width);
        const int y0 = static_cast<int>(g->uvMin.y * atlas.height),
                  y1 = static_cast<int>(g->uvMax.y * atlas.height);
        int inked = 0;
        for (int x = x0; x < x1; ++x) inked += alpha(x, (y0 + y1) / 2) > 128;
        // Row and column are added up because some characters miss one of them: the middle row of
        // a colon passes between its dots, while the middle column goes through both.
        for (int y = y0; y < y1; ++y) inked += alpha((x0 + x1) / 2, y) > 128;
        EXPECT_GT(inked, 0) << "letter " << static_cast<char>(c);
    }
}

}  // namespace
