/*
 * Checks the interface pictures pixel by pixel, through the alpha and colour bytes of their
 * textures. The first two tests fill a fresh catalog with AddUiSprites and look up the names that
 * the shipped GameConfig.json asks for, so a name added to the config without a picture fails
 * here. The other two build panels, icons and text labels directly and need neither the config nor
 * the BOSS_ARENA_SOURCE variable. The tests share no state and can run in any order.
 */
#include "content/ui_sprites.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/content_catalog.hpp"
#include "ui/pixel_text.hpp"

namespace {

using nlohmann::json;

json ShippedGameConfig() {
    const char* source = std::getenv("BOSS_ARENA_SOURCE");
    if (source == nullptr) throw std::runtime_error("BOSS_ARENA_SOURCE is not set");
    // A missing file isn't checked for here: the stream is then empty and json::parse throws, so
    // the test fails instead of running on an empty config.
    std::ifstream in(std::filesystem::path(source) / "assets" / "data" / "GameConfig.json");
    return json::parse(in);
}

// Every sprite name the shipped game config refers to; the lists hold nulls for unused entries.
std::vector<std::string> SpriteNames(const json& config) {
    std::vector<std::string> names;
    for (const char* list : {"groups", "weapons"})
        for (const json& entry : config.at(list))
            if (!entry.is_null()) names.push_back(entry.get<std::string>());
    // Unlike the list entries, these four must be strings: a null or absent field throws.
    for (const char* field : {"barNormal", "barClick", "gunNormal", "gunClick"})
        names.push_back(config.at(field).get<std::string>());
    return names;
}

// Pixels are four bytes each, row after row, with alpha last: at width 10, pixel (2, 1) has its
// alpha at (10 + 2) * 4 + 3 = 51. Coordinates past the end of the data throw through at().
uint8_t Alpha(const engine::Texture& t, int x, int y) {
    return t.rgba.at((static_cast<size_t>(y) * t.width + x) * 4 + 3);
}

TEST(UiSprites, EverySpriteTheShippedConfigNamesIsThere) {
    ContentCatalog catalog;
    content::AddUiSprites(catalog);
    const std::vector<std::string> names = SpriteNames(ShippedGameConfig());
    // Four single fields plus 13 non-null list entries; a repeated name counts twice. The number
    // must change along with the config.
    ASSERT_EQ(names.size(), 17u);
    for (const std::string& name : names) {
        const std::shared_ptr<engine::Sprite> sprite = catalog.FindSprite(name);
        ASSERT_NE(sprite, nullptr) << name;
        EXPECT_EQ(sprite->name, name);
        ASSERT_NE(sprite->texture, nullptr) << name;
        const engine::Texture& t = *sprite->texture;
        ASSERT_GT(t.width, 0) << name;
        ASSERT_EQ(t.rgba.size(), static_cast<size_t>(t.width) * t.height * 4) << name;
        // The sprite covers its whole texture, not a region of a larger sheet.
        EXPECT_EQ(sprite->rect,
                  (engine::Rect{0, 0, static_cast<float>(t.width), static_cast<float>(t.height)}))
            << name;
    }
}

// Clear silhouettes: transparent corners, a solid middle part, and no two pictures alike.
TEST(UiSprites, EachIsItsOwnShapeOnATransparentGround) {
    ContentCatalog catalog;
    content::AddUiSprites(catalog);
    const std::vector<std::string> names = SpriteNames(ShippedGameConfig());
    for (const std::string& name : names) {
        const engine::Texture& t = *catalog.FindSprite(name)->texture;
        const int w = t.width - 1, h = t.height - 1;
        // The first pair gives the list its element type; the bare braces after it couldn't be
        // deduced alone.
        for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) EXPECT_EQ(Alpha(t, x, y), 0) << name;
        // Only fully opaque pixels count, so soft edges don't add to the share.
        int solid = 0;
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) solid += Alpha(t, x, y) == 255;
        const double share = static_cast<double>(solid) / (t.width * t.height);
        EXPECT_GT(share, 0.12) << name << " is too faint to read";
        EXPECT_LT(share, 0.9) << name << " fills its square";
    }
    // Each pair is compared once, 136 pairs for 17 names. A name listed twice in the config would
    // fail here, being compared with itself.
    for (size_t i = 0; i < names.size(); ++i)
        for (size_t j = i + 1; j < names.size(); ++j)
            EXPECT_NE(catalog.FindSprite(names[i])->texture->rgba,
                      catalog.FindSprite(names[j])->texture->rgba)
                << names[i] << " and " << names[j];
}

// The interface's other pictures are drawn for the rectangles they fill, so none is stretched out of
// shape: the texture has the rectangle's proportions, a clear ground at its corners and a solid middle.
TEST(UiSprites, PanelsAndTheRibbonKeepTheirRectanglesProportions) {
    const engine::Color rim{0.2f, 0.2f, 0.3f, 1}, face{0.8f, 0.8f, 0.9f, 1};
    struct Case {
        const char* what;
        std::shared_ptr<engine::Sprite> sprite;
        engine::Vector2 size;
    };
    for (const Case& c :
         {Case{"card", content::PanelSprite("a", {900, 1100}, 48, rim, face), {900, 1100}},
          Case{"button", content::PanelSprite("b", {680, 220}, 70, rim, face), {680, 220}},
          Case{"track", content::PanelSprite("c", {168, 84}, 42, rim, face), {168, 84}},
          Case{"ribbon", content::RibbonSprite({1000, 280}, face, rim), {1000, 280}},
          Case{"gear", content::GearSprite(), {1, 1}}, Case{"cross", content::CloseSprite(), {1, 1}},
          Case{"knob", content::KnobSprite(), {1, 1}}}) {
        const engine::Texture& t = *c.sprite->texture;
        // The tolerance lets the width be 1.5 pixels off the ideal, for rounding to whole pixels:
        // a 680 by 220 button drawn 64 high should be 197.8 wide, so 197 to 199 pass.
        EXPECT_NEAR(static_cast<float>(t.width) / t.height, c.size.x / c.size.y, 1.5f / t.height) << c.what;
        const int w = t.width - 1, h = t.height - 1;
        for (auto [x, y] : {std::pair{0, 0}, {w, 0}, {0, h}, {w, h}}) EXPECT_EQ(Alpha(t, x, y), 0) << c.what;
        EXPECT_EQ(Alpha(t, t.width / 2, t.height / 2), 255) << c.what;
    }
}

TEST(UiSprites, LabelsSpellTheirTextInBlocks) {
    const auto boss = ui::LabelSprite("a", "BOSS DOWN!", {1, 1, 0, 1}, {0, 0, 0, 1}, 4);
    const auto blank = ui::LabelSprite("b", "          ", {1, 1, 0, 1}, {0, 0, 0, 1}, 4);
    ASSERT_EQ(boss->texture->width, blank->texture->width) << "ten letters of six dots less the last gap";
    // Each dot is 4 pixels wide and a 3 pixel margin runs along both sides: 59 * 4 + 6 = 242.
    EXPECT_EQ(boss->texture->width, (10 * 6 - 1) * 4 + 2 * 3);
    EXPECT_EQ(boss->texture->height, 7 * 4 + 2 * 3);
    int lit = 0, litBlank = 0;
    for (int y = 0; y < boss->texture->height; ++y)
        for (int x = 0; x < boss->texture->width; ++x) {
            lit += Alpha(*boss->texture, x, y) > 0;
            litBlank += Alpha(*blank->texture, x, y) > 0;
        }
    EXPECT_GT(lit, 0);
    EXPECT_EQ(litBlank, 0);
    // The "!" ends in a dot, below a gap, in the last letter's middle column.
    const engine::Texture& t = *boss->texture;
    // Nine letters of six dots come before the "!", and its middle column is dot 2: 3 + 56 * 4 + 1
    // = 228. The last 1 steps inside the dot, off its edge.
    const int column = 3 + (9 * 6 + 2) * 4 + 1;
    const auto fillAt = [&](int row) {  // font rows from the top
        // Texture rows run from the bottom up, so font row 0 is at y = 28 and row 6 at y = 4.
        const int y = 3 + (6 - row) * 4 + 1;
        // Red tells the yellow fill from the black second colour, which alpha alone couldn't do
        // where both are opaque.
        return t.rgba.at((static_cast<size_t>(y) * t.width + column) * 4 + 0) == 255 &&
               Alpha(t, column, y) == 255;
    };
    EXPECT_TRUE(fillAt(0));
    EXPECT_TRUE(fillAt(4));
    EXPECT_FALSE(fillAt(5));
    EXPECT_TRUE(fillAt(6));
}

}  // namespace
