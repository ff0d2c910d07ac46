// The whole game in a window on SDL's offscreen driver: a focus change arrives as the window system
// sends it, and the player's option decides whether the game pauses as a phone pauses it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "content/game/game_fixture.hpp"
#include "engine/app/application.hpp"
#include "engine/app/quit_signal.hpp"
#include "support/param_names.hpp"
#include "vocab/game_options.hpp"

namespace {

class FocusPauseTest : public game_test::GameFixture {
  protected:
    void SetUp() override {
        GameFixture::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        try {
            application = std::make_unique<engine::Application>(World(), engine::WindowSettings{});
        } catch (const std::runtime_error& e) {
            GTEST_SKIP() << "no offscreen GL here: " << e.what();
        }
        // As the game's runner sets it.
        application->SetPauseOnFocusLoss(GameOptions::PauseOnFocusLoss);
    }
    void TearDown() override {
        application.reset();
        engine::QuitSignal::Reset();
        GameFixture::TearDown();
    }
    void Focus(bool gained) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(application->GetWindow().Handle());
        e.window.event = gained ? SDL_WINDOWEVENT_FOCUS_GAINED : SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
        application->PollEvents();
        application->Frame(kFrame);
    }
    std::unique_ptr<engine::Application> application;
};

// The level reached since the last save is saved by the pause, as the script's pause saves it.
class FocusOption : public FocusPauseTest, public testing::WithParamInterface<bool> {};

TEST_P(FocusOption, LosingFocusPausesAndSavesLikeTheScriptsPauseOnlyWhileTheOptionIsOn) {
    const bool option = GetParam();
    StartAndLoad(3);
    if (!option) GameOptions::SetPauseOnFocusLoss(false);
    Manager().PlayerProfile->GameLevel = 4;
    log.Clear();
    Focus(false);
    EXPECT_EQ(World().ApplicationPaused(), option);
    EXPECT_EQ(log.Contains("---------------OnApplicationPause = True"), option);
    EXPECT_EQ(prefs->Get("g_l", -1), option ? 4 : 3);
    Focus(true);
    EXPECT_FALSE(World().ApplicationPaused());
    EXPECT_EQ(log.Contains("---------------OnApplicationPause = False"), option);
}

INSTANTIATE_TEST_SUITE_P(OnAndOff, FocusOption, testing::Bool(), testing_support::BoolNames("On", "Off"));

}  // namespace
