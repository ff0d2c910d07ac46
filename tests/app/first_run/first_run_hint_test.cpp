#include "ui/first_run_hint.hpp"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/script.hpp"
#include "content/game/game_fixture.hpp"
#include "engine/ui/event_system.hpp"
#include "vocab/player_pref_parameter.hpp"

namespace {

using Step = FirstRunHint::Step;

// The whole game driven by an input script, as `--script` drives it.
class FirstRunHintTest : public game_test::GameFixture {
  protected:
    void Play(const std::string& lines) {
        std::istringstream in(lines);
        app::ScriptTargets targets;
        targets.touch = [this](app::ScriptCommand::Touch phase, int finger, engine::Vector2 pixels) {
            World().GetOrAddSystem<engine::TouchInput>().Inject(phase, finger, pixels);
        };
        targets.click = [this](const std::string& name) {
            return engine::EventSystem::Of(World()).Click(name);
        };
        World().AddSystem<app::ScriptPlayer>(app::ParseScript(in, "hint.jsonl"), targets);
    }

    FirstRunHint& Hint() {
        const std::vector<FirstRunHint*> found = World().FindAll<FirstRunHint>();
        EXPECT_EQ(found.size(), 1u);
        return *found.at(0);
    }

    // Which step's graphics are on, as drawn.
    Step Drawn() {
        FirstRunHint& hint = Hint();
        const auto on = [](const std::vector<engine::Ref<engine::Graphic>>& graphics) {
            for (const auto& g : graphics)
                if (!g->Enabled()) return false;
            return !graphics.empty();
        };
        const bool bar = on(hint.weaponBarStep), hold = on(hint.holdToFireStep);
        EXPECT_FALSE(bar && hold);
        return bar ? Step::WeaponBar : hold ? Step::HoldToFire : Step::Off;
    }
};

// Left alone it points at the bar, then says hold to fire; a finger held right over its picture
// fires the rifle as it would without it, and the first round takes it away for good.
TEST_F(FirstRunHintTest, PointsAtTheBarThenTheArenaAndGoesAtTheFirstShot) {
    Start();
    Play(
        "{\"t\":4.0,\"touch\":\"down\",\"id\":0,\"x\":0.7,\"y\":0.41}\n"
        "{\"t\":5.0,\"touch\":\"up\",\"id\":0,\"x\":0.7,\"y\":0.41}\n"
        "{\"t\":6.0,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.5}\n");
    Seconds(1.0f);
    EXPECT_EQ(Hint().CurrentStep(), Step::WeaponBar);
    EXPECT_EQ(Drawn(), Step::WeaponBar);
    Seconds(2.5f);
    EXPECT_EQ(Drawn(), Step::HoldToFire);
    const int hp = Boss().Hp;
    Seconds(0.6f);  // t = 4.1: held, the rifle's first round not yet out
    EXPECT_EQ(Drawn(), Step::HoldToFire);
    Seconds(0.3f);
    EXPECT_LT(Boss().Hp, hp) << "the touch on the hint reached the game";
    EXPECT_EQ(Hint().CurrentStep(), Step::Off);
    EXPECT_EQ(Drawn(), Step::Off);
    Seconds(3.0f);
    EXPECT_EQ(Drawn(), Step::Off) << "never back in the same run";
}

// A press in the bar while it points there moves it on at once; the press itself works.
TEST_F(FirstRunHintTest, APressInTheBarMovesItOn) {
    Start();
    Play(
        "{\"t\":1.0,\"click\":\"GroupItem_Brush\"}\n"
        "{\"t\":1.2,\"click\":\"WeaponItem_Fire\"}\n"
        "{\"t\":1.5,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.5}\n");
    Seconds(0.9f);
    EXPECT_EQ(Drawn(), Step::WeaponBar) << "the bar's own start-up selection is no press";
    Seconds(0.2f);
    EXPECT_EQ(Drawn(), Step::HoldToFire);
    Seconds(0.2f);
    EXPECT_EQ(Weapons().weapon->weaponData->weaponType, WeaponType::Fire);
    Seconds(0.4f);
    EXPECT_EQ(Drawn(), Step::Off) << "the flame's first burst";
}

// A player who has a level stored, or has won one, never sees it.
TEST_F(FirstRunHintTest, OnlyAFirstRunShowsIt) {
    const struct {
        const char* what;
        std::optional<int> level;
        bool won;
    } cases[] = {{"level stored", 0, false}, {"a level won, the progress reset since", std::nullopt, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        world = std::make_unique<engine::World>();
        Start(c.level);
        if (c.won) prefs->Set(PlayerPrefParam::WON_ONCE, 1);
        Seconds(1.0f);
        EXPECT_EQ(Hint().CurrentStep(), Step::Off);
        Seconds(3.0f);
        EXPECT_EQ(Drawn(), Step::Off);
    }
}

}  // namespace
