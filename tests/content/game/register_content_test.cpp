#include <gtest/gtest.h>

#include "content/game_scene.hpp"
#include "content/ui_sprites.hpp"
#include "engine/scene/world.hpp"
#include "support/engine_fixture.hpp"

namespace {

class RegisterContentTest : public testing_support::EngineFixture {};

// The bar's pictures are drawn on a thread of their own while the rest registers: the catalog holds
// the very pictures drawn here, one by one, and the rest beside them.
TEST_F(RegisterContentTest, TheBarsPicturesAreThoseDrawnInlineBesideTheRest) {
    const ContentCatalog catalog = content::RegisterContent(World());
    ContentCatalog drawnHere;
    content::AddUiSprites(drawnHere);
    for (const char* name :
         {"groupBullet", "groupBrush", "groupChair", "groupClown", "groupShuriken", "weaponAk", "weaponFire",
          "weaponPistol", "weaponRocket", "weaponBee", "weaponElectric", "weaponVampireTeeth",
          "weaponWaterMelon", "barNormal", "barClick", "gunNormal", "gunClick"}) {
        const auto registered = catalog.FindSprite(name), drawn = drawnHere.FindSprite(name);
        ASSERT_NE(registered, nullptr) << name;
        ASSERT_NE(drawn, nullptr) << name;
        EXPECT_EQ(registered->rect, drawn->rect) << name;
        ASSERT_NE(registered->texture, nullptr) << name;
        EXPECT_EQ(registered->texture->width, drawn->texture->width) << name;
        EXPECT_EQ(registered->texture->height, drawn->texture->height) << name;
        EXPECT_TRUE(registered->texture->rgba == drawn->texture->rgba) << name;
    }
    EXPECT_NE(catalog.FindSprite("BgSmall"), nullptr);
    EXPECT_NE(catalog.FindMaterial("skeleton"), nullptr);
    EXPECT_NE(catalog.FindClip("Pistol"), nullptr);
}

}  // namespace
