/*
 * Checks that an application pause halts the game's clock and what runs on it, while the settings
 * still open. Frames keep running during the pause, and the boss's health, the game time and the
 * trace are compared across it. Positions in the trace mark where the pause and the resumption
 * begin, so the trace must not be cleared between taking a mark and using it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/game/game_fixture.hpp"
#include "engine/ui/animated_element.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "ui/game_over_panel.hpp"
#include "ui/pause_banner.hpp"

namespace game_test {
namespace {

using engine::TouchPhase;

class PauseTest : public GameFixture {
  protected:
    // What the game did, by the trace, from line `from` on: anything but a stop or a log line.
    std::vector<nlohmann::json> DoingsSince(size_t from) const {
        std::vector<nlohmann::json> out;
        for (size_t i = from; i < trace.size(); ++i) {
            const nlohmann::json& line = trace[i];
            const std::string event = line.value("event", "");
            // A pause itself logs and saves the level, so such lines are no sign of the game
            // playing on.
            if (event == "log" || event == "prefs" || event == "save") continue;
            if (event == "sound" && line.value("op", "") == "stop") continue;
            out.push_back(line);
        }
        return out;
    }
    // A missing banner, one without graphics or one with any graphic disabled counts as not shown.
    bool BannerShown() {
        const PauseBanner* banner = World().FindFirst<PauseBanner>();
        if (!banner || banner->graphics.empty()) return false;
        for (const auto& graphic : banner->graphics)
            if (!graphic->Enabled()) return false;
        return true;
    }
};

TEST_F(PauseTest, AHeldRifleDoesNothingThroughAPauseAndFiresOnAfterItWithoutANewBurst) {
    StartAndLoad();
    Touch(TouchPhase::Down, 0.5f, 0.55f);
    Seconds(1);
    ASSERT_LT(Boss().Hp, Boss().HpInit);
    EXPECT_FALSE(BannerShown());
    const int hp = Boss().Hp;
    const double pausedAt = Now();
    World().SetApplicationPaused(true);
    // Taken after the pause call, so whatever that call traces itself is left out.
    const size_t pauseStart = trace.size();
    Seconds(4);

    EXPECT_EQ(Boss().Hp, hp);
    EXPECT_NEAR(Now(), pausedAt, 1e-9);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(DoingsSince(pauseStart).empty()) << DoingsSince(pauseStart).front().dump();
    for (size_t i = pauseStart; i < trace.size(); ++i) EXPECT_EQ(trace[i]["t"], trace[pauseStart]["t"]);
    EXPECT_TRUE(BannerShown());

    World().SetApplicationPaused(false);
    const size_t resumed = trace.size();
    Seconds(1);
    EXPECT_FALSE(BannerShown());
    EXPECT_LT(Boss().Hp, hp) << "the burst goes on";
    for (size_t i = resumed; i < trace.size(); ++i)
        EXPECT_NE(trace[i].value("clip", ""), "Ak") << "the burst plays on, not started again";
}

TEST_F(PauseTest, TheGameOverPanelComesThreeAndAHalfSecondsOfPlayAfterTheDeathWhateverThePause) {
    // Four hits of 250 use up the first level's 1000 health, well within the 200 frames allowed
    // below.
    tune = [](GameAssets& a) { a.gameData->weaponDatas.at(0)->damage = 250; };
    StartAndLoad();
    Touch(TouchPhase::Down, 0.5f, 0.55f);
    ASSERT_TRUE(RunUntil([&] { return Boss().Hp == 0; }, 200, kFrame));
    const double deathTime = Now();
    Touch(TouchPhase::Up, 0.5f, 0.55f);
    Seconds(1);
    World().SetApplicationPaused(true);
    // By now 6 s of frames have passed since the finger lifted but only 1 s of play, so a delay
    // that counted paused time would already have shown the panel.
    Seconds(5);
    EXPECT_FALSE(Ui().gameOverPanel->IsVisible());
    World().SetApplicationPaused(false);
    ASSERT_TRUE(RunUntil([&] { return Ui().gameOverPanel->IsVisible(); }, 400, kFrame));
    EXPECT_NEAR(Now() - deathTime, 3.5, 2 * kFrame);
}

TEST_F(PauseTest, TheGearStillOpensTheSettingsInAPause) {
    StartAndLoad();
    World().SetApplicationPaused(true);
    Frames(1);
    ASSERT_TRUE(engine::EventSystem::Of(World()).Click("SettingsButton"));
    // Game time stands still here, so the panel's animation has to advance by another clock to
    // reach full alpha in these 30 frames.
    Seconds(0.5f);
    const engine::AnimatedElement* settings =
        World().FindByName("SettingsPanel")->GetComponent<engine::AnimatedElement>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->IsVisible());
    EXPECT_FLOAT_EQ(settings->Alpha(), 1) << "its in-animation played out in the pause";
}

}  // namespace
}  // namespace game_test
