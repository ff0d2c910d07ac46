#include "game/content_catalog.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<engine::Sprite> Sprite(const char* name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    return sprite;
}

// A catalog filled elsewhere (on another thread) and added whole is the same as its entries added
// one by one: every kind arrives, a name already taken is replaced, and the source is left empty.
TEST(ContentCatalog, AddingACatalogAddsEachOfItsEntriesInTurn) {
    ContentCatalog catalog;
    const auto oldSprite = Sprite("weaponAk");
    catalog.Add(oldSprite);
    catalog.Add(Sprite("BgSmall"));
    catalog.AddTemplate("Explosion");

    ContentCatalog other;
    const auto newSprite = Sprite("weaponAk");
    const auto material = engine::Material::Lit("skin", engine::Color::White());
    const auto clip = std::make_shared<engine::AudioClip>("Pistol", "/nonexistent/Pistol.wav");
    other.Add(newSprite);
    other.Add(material);
    other.Add(clip);
    other.AddTemplate("Smoke");
    other.AddTemplate("Explosion");

    catalog.Add(std::move(other));
    EXPECT_EQ(catalog.FindSprite("weaponAk"), newSprite);
    EXPECT_NE(catalog.FindSprite("BgSmall"), nullptr);
    EXPECT_EQ(catalog.FindMaterial("skin"), material);
    EXPECT_EQ(catalog.FindClip("Pistol"), clip);
    EXPECT_TRUE(catalog.HasTemplate("Smoke"));
    EXPECT_TRUE(catalog.HasTemplate("Explosion"));

    EXPECT_EQ(other.FindSprite("weaponAk"), nullptr);
    EXPECT_EQ(other.FindMaterial("skin"), nullptr);
    EXPECT_EQ(other.FindClip("Pistol"), nullptr);
    EXPECT_FALSE(other.HasTemplate("Smoke"));
}

}  // namespace
