/*
 * Checks which of two backdrop sprites GamePlay gives its renderer for a device's screen size and
 * density. The fixture wires up the component, each test sets the global Screen, and the first
 * frame makes the choice. Screen must therefore be set before that frame runs.
 */
#include "game/game_play.hpp"

#include <gtest/gtest.h>

#include "engine/screen/screen.hpp"
#include "support/engine_fixture.hpp"
#include "support/param_names.hpp"

namespace {

class GamePlayTest : public testing_support::EngineFixture {
  protected:
    GamePlayTest() {
        small->name = "BgSmall";
        large->name = "BgLarge";
        engine::SceneObject& bg = World().CreateObject("Bg");
        renderer = &bg.AddComponent<engine::SpriteRenderer>();
        auto& play = World().CreateObject("GamePlay").AddComponent<GamePlay>();
        play.Bg = renderer;
        play.BgSmall = small;
        play.BgLarge = large;
    }
    ~GamePlayTest() override {
        engine::Screen::width = saved[0];
        engine::Screen::height = saved[1];
        engine::Screen::dpi = savedDpi;
    }
    static void SetScreen(int w, int h, float dpi) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        engine::Screen::dpi = dpi;
    }
    // Read by the member initialisers, before a test can call SetScreen, and put back in the
    // destructor because Screen is shared by all tests in the process.
    int saved[2] = {engine::Screen::width, engine::Screen::height};
    float savedDpi = engine::Screen::dpi;
    std::shared_ptr<engine::Sprite> small = std::make_shared<engine::Sprite>();
    std::shared_ptr<engine::Sprite> large = std::make_shared<engine::Sprite>();
    // Not owned: the component belongs to its object in the fixture's world.
    engine::SpriteRenderer* renderer = nullptr;
};

struct Device {
    const char* name;
    int width, height;
    float dpi;
    const char* expected;
};

class GamePlayDeviceTest : public GamePlayTest, public ::testing::WithParamInterface<Device> {};

TEST_P(GamePlayDeviceTest, TheBackdropSuitsTheDevice) {
    const Device& d = GetParam();
    SetScreen(d.width, d.height, d.dpi);
    EXPECT_EQ(renderer->GetSprite(), nullptr) << "nothing is chosen before the first frame";
    RunFrames(1);
    ASSERT_NE(renderer->GetSprite(), nullptr);
    EXPECT_EQ(renderer->GetSprite()->name, d.expected);
}

// The first row has a diagonal of 2560 pixels, 2560 / 264 = 9.7 inches, and a ratio of 2048 / 1536
// = 1.33, and gets the large sprite either way up. A ratio of exactly 1.6 gets the small one even
// at 10 or 30 inches, and so does a density of 0, which gives no size in inches.
INSTANTIATE_TEST_SUITE_P(Screens, GamePlayDeviceTest,
                         ::testing::Values(Device{"Tablet9p7Inch", 1536, 2048, 264, "BgLarge"},
                                           Device{"TabletOnItsSide", 2048, 1536, 264, "BgLarge"},
                                           Device{"Phone6p4Inch", 1080, 2340, 400, "BgSmall"},
                                           Device{"RatioExactly1p6", 1600, 2560, 300, "BgSmall"},
                                           Device{"Screen30InchRatio1p6", 1600, 2560, 100, "BgSmall"},
                                           Device{"NoDensityReported", 1500, 2000, 0, "BgSmall"}),
                         testing_support::ByName());

TEST_F(GamePlayTest, TheChoiceIsMadeOnceAndKept) {
    SetScreen(1080, 2340, 400);
    RunFrames(1);
    ASSERT_EQ(renderer->GetSprite(), small);
    SetScreen(1536, 2048, 264);  // turned into a tablet later
    RunFrames(3);
    // The same screen gets BgLarge when it is there from the start, so a choice made again would
    // show.
    EXPECT_EQ(renderer->GetSprite(), small);
}

}  // namespace
