#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "content/game/game_fixture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_controller.hpp"
#include "sound/sound_controller.hpp"
#include "ui/settings_panel.hpp"
#include "ui/top_panel.hpp"
#include "vocab/game_options.hpp"

namespace game_test {
namespace {

using engine::TouchPhase;
using engine::Vector2;

// A switch of the panel: its row, the key it is saved under, and the state as the game itself reads
// it, past the panel.
struct Switch {
    const char* row;
    const char* key;
    bool (*state)();
};

const std::vector<Switch>& Switches() {
    static const std::vector<Switch> switches = {
        {"ToggleSound", "sound", [] { return SoundController::Instance()->IsSoundOn(); }},
        {"ToggleMusic", "music", [] { return SoundController::Instance()->IsMusicOn(); }},
        {"ToggleVibration", "vibration", [] { return SoundController::Instance()->IsVibrationOn(); }},
        {"TogglePauseOnFocusLoss", "pause_focus", &GameOptions::PauseOnFocusLoss},
        {"ToggleSlowMotion", "slow_finish", &GameOptions::SlowMotionFinish},
        {"ToggleCameraShake", "shake", &GameOptions::CameraShake},
    };
    return switches;
}

class SettingsTest : public GameFixture {
  protected:
    engine::SceneObject& Named(const std::string& name) {
        engine::SceneObject* object = World().FindByName(name);
        if (!object) throw std::runtime_error("no object " + name);
        return *object;
    }
    SettingsPanel& Panel() { return *Named("SettingsPanel").GetComponent<SettingsPanel>(); }
    SettingsToggle& Toggle(const std::string& row) { return *Named(row).GetComponent<SettingsToggle>(); }
    bool Press(const std::string& name) { return engine::EventSystem::Of(World()).Click(name); }
    void Open() {
        ASSERT_TRUE(Press("SettingsButton"));
        Seconds(0.4f);  // the panel's in-animation
        ASSERT_TRUE(Panel().IsVisible());
    }
    // An object's centre as fractions of the screen, for Touch.
    Vector2 At(const std::string& name) {
        const auto corners = engine::RectTransform::On(Named(name)).GetWorldCorners();
        const Vector2 centre = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
        return {centre.x / engine::Screen::width, centre.y / engine::Screen::height};
    }
    // What a new start of the game would read from the preference file.
    int Saved(const char* key) const { return engine::PrefsStore(prefsFile).Get(key, -1); }

    // The game closed and started again on the same preference file.
    void Restart() {
        world.reset();
        engine::PrefsStore::SetCurrent(nullptr);
        prefs = std::make_unique<engine::PrefsStore>(prefsFile);
        engine::PrefsStore::SetCurrent(prefs.get());
        world = std::make_unique<engine::World>();
        World().GetOrAddSystem<engine::TouchInput>();
        World().AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        catalog = content::RegisterContent(World());
        DataLoadResult loaded = LoadGameAssets(
            std::filesystem::path(std::getenv("BOSS_ARENA_SOURCE")) / "assets" / "data", catalog);
        ASSERT_TRUE(loaded.assets) << loaded.error;
        assets = *loaded.assets;
        scene = content::BuildGameScene(World(), catalog, assets);
        Frames(4);
    }
};

TEST_F(SettingsTest, ThePanelOpensFromItsButtonAndClosesFromItsCross) {
    StartAndLoad();
    EXPECT_FALSE(Panel().IsVisible());
    EXPECT_FALSE(Press("SettingsClose")) << "hidden, it takes no press";
    EXPECT_FALSE(Press("ToggleSound"));
    EXPECT_TRUE(SoundController::Instance()->IsSoundOn());
    Open();
    ASSERT_TRUE(Press("SettingsClose"));
    EXPECT_FALSE(Panel().IsVisible());
    Seconds(0.4f);
    EXPECT_FALSE(Press("ToggleSound"));
    EXPECT_TRUE(Press("SettingsButton")) << "and opens again";
}

// Each press flips the option as the game reads it, saves it to the file at once, and the switch
// shows it: its track's colour and its knob's end.
TEST_F(SettingsTest, EachSwitchFlipsItsOptionSavesItAndShowsIt) {
    StartAndLoad();
    Open();
    for (const Switch& s : Switches()) {
        SettingsToggle& toggle = Toggle(s.row);
        for (int press = 0; press < 2; ++press) {
            const bool before = s.state();
            EXPECT_EQ(toggle.IsShownOn(), before) << s.row;
            ASSERT_TRUE(Press(s.row)) << s.row;
            const bool after = s.state();
            EXPECT_EQ(after, !before) << s.row;
            EXPECT_EQ(Saved(s.key), after ? 1 : 0) << s.row << " is on disk at once";
            EXPECT_EQ(toggle.IsShownOn(), after) << s.row;
            EXPECT_EQ(toggle.track->GetColor(), after ? SettingsToggle::kOnColor : SettingsToggle::kOffColor)
                << s.row;
            const float knobX = toggle.knob->GetRectTransform().AnchoredPosition().x;
            EXPECT_EQ(knobX > 0, after) << s.row << ": the knob sits at the on end exactly when on";
        }
    }
}

TEST_F(SettingsTest, TheSwitchesAreReadBackAfterARestart) {
    StartAndLoad();
    Open();
    // Against every default: sound, music and vibration start on, slow motion off.
    for (const char* row : {"ToggleSound", "ToggleMusic", "ToggleVibration", "TogglePauseOnFocusLoss",
                            "ToggleSlowMotion", "ToggleCameraShake"})
        ASSERT_TRUE(Press(row)) << row;
    std::vector<bool> states;
    for (const Switch& s : Switches()) states.push_back(s.state());
    EXPECT_EQ(states, (std::vector<bool>{false, false, false, false, true, false}));

    Restart();
    for (size_t i = 0; i < Switches().size(); ++i) {
        const Switch& s = Switches()[i];
        EXPECT_EQ(s.state(), states[i]) << s.row;
    }
    Open();
    for (size_t i = 0; i < Switches().size(); ++i)
        EXPECT_EQ(Toggle(Switches()[i].row).IsShownOn(), states[i]) << Switches()[i].row;
}

// Switched off and on again, the background track plays again at once, whether it played at the start
// or the game started with music off.
TEST_F(SettingsTest, MusicSwitchedBackOnPlaysTheTrackAtOnce) {
    for (const bool onAtStart : {true, false}) {
        SCOPED_TRACE(onAtStart ? "music on at the start" : "music off at the start");
        world = std::make_unique<engine::World>();
        tune = [onAtStart](GameAssets&) { engine::PrefsStore::Current().Set("music", onAtStart ? 1 : 0); };
        StartAndLoad();
        Seconds(2.5f);  // the start's fade-in
        const engine::AudioSource& music = *SoundController::Instance()->musicSource;
        ASSERT_EQ(music.IsPlaying(), onAtStart);
        Open();
        if (onAtStart) {
            ASSERT_TRUE(Press("ToggleMusic"));
        }
        ASSERT_FALSE(music.IsPlaying());
        trace.clear();
        ASSERT_TRUE(Press("ToggleMusic"));
        Frames(1);
        EXPECT_TRUE(music.IsPlaying());
        ASSERT_NE(music.Clip(), nullptr);
        EXPECT_EQ(music.Clip()->Name(), "Music");
        EXPECT_TRUE(music.Loop());
        EXPECT_FLOAT_EQ(music.Volume(), SoundController::kBackgroundMusicVolume);
        std::vector<std::string> ops;
        for (const auto& line : Events("sound"))
            if (line.value("source", "") == "musicSource") ops.push_back(line.value("op", ""));
        EXPECT_EQ(ops, (std::vector<std::string>{"stop", "play"})) << "no fade first";
    }
}

// Fingers on the open panel, on a switch or beside the card, are the panel's: the rifle does not
// fire. Once the panel is closed the same finger fires.
TEST_F(SettingsTest, TouchesOnTheOpenPanelDoNotFire) {
    StartAndLoad();
    Weapon& rifle = *Weapons().weapon;
    Open();
    const Vector2 row = At("ToggleCameraShake");
    Touch(TouchPhase::Down, row.x, row.y);
    Frames(1);
    Touch(TouchPhase::Up, row.x, row.y);
    Frames(1);
    EXPECT_FALSE(GameOptions::CameraShake()) << "a finger's tap flips a switch";
    for (Vector2 at : {Vector2{0.5f, 0.55f}, Vector2{0.03f, 0.5f}, row}) {
        Touch(TouchPhase::Down, at.x, at.y);
        for (int i = 1; i <= 30; ++i) {
            Touch(TouchPhase::Move, at.x, at.y + 0.002f * i);
            Frames(1);
        }
        EXPECT_EQ(rifle.weaponState, WeaponState::Normal) << at.x << ", " << at.y;
        EXPECT_FALSE(rifle.jobAttack.IsRunning());
        Touch(TouchPhase::Up, at.x, at.y + 0.06f);
        Frames(1);
    }
    EXPECT_EQ(Boss().Hp, Boss().HpInit);

    ASSERT_TRUE(Press("SettingsClose"));
    Seconds(0.4f);
    Touch(TouchPhase::Down, 0.5f, 0.55f);
    EXPECT_TRUE(RunUntil([&] { return Boss().Hp < Boss().HpInit; }, 120, kFrame)) << "closed, it fires";
    Touch(TouchPhase::Up, 0.5f, 0.55f);
}

// The gear pressed with a second finger while the first fires: the first lets go as the panel opens,
// and drives nothing, moved or held, until it is lifted and put down again.
TEST_F(SettingsTest, AFingerFiringWhenThePanelOpensLetsGo) {
    StartAndLoad();
    Weapon& rifle = *Weapons().weapon;
    Touch(TouchPhase::Down, 0.5f, 0.55f);
    ASSERT_TRUE(RunUntil([&] { return rifle.weaponState == WeaponState::Fire; }, 60, kFrame));
    Open();
    EXPECT_EQ(rifle.weaponState, WeaponState::Normal);
    const int hp = Boss().Hp;
    for (int i = 1; i <= 30; ++i) {
        Touch(TouchPhase::Move, 0.5f, 0.55f + 0.002f * i);
        Frames(1);
    }
    EXPECT_EQ(rifle.weaponState, WeaponState::Normal);
    EXPECT_FALSE(rifle.jobAttack.IsRunning());
    EXPECT_EQ(Boss().Hp, hp);
    Touch(TouchPhase::Up, 0.5f, 0.61f);
    Frames(1);

    ASSERT_TRUE(Press("SettingsClose"));
    Seconds(0.4f);
    Touch(TouchPhase::Down, 0.5f, 0.55f);
    EXPECT_TRUE(RunUntil([&] { return Boss().Hp < hp; }, 120, kFrame)) << "put down again, it fires";
    Touch(TouchPhase::Up, 0.5f, 0.55f);
}

// The label counts levels from 1, follows the level that starts, and keeps its rectangle.
TEST_F(SettingsTest, TheLevelLabelFollowsTheLevelThatStarts) {
    StartAndLoad(2);
    const engine::Image& label = *Ui().topPanel->levelLabel;
    ASSERT_TRUE(label.Enabled());
    ASSERT_NE(label.GetSprite(), nullptr);
    EXPECT_EQ(label.GetSprite()->name, "LV 3");
    const Vector2 size = label.GetRectTransform().SizeDelta();
    EXPECT_EQ(size, Vector2(label.GetSprite()->rect.width, label.GetSprite()->rect.height))
        << "the text is not stretched";
    const auto pixels = label.GetSprite()->texture->rgba;

    trace.clear();
    GameController::Instance()->NextLevel();
    Frames(4);
    EXPECT_EQ(Manager().PlayerProfile->GameLevel, 3);
    EXPECT_EQ(label.GetSprite()->name, "LV 4");
    EXPECT_NE(label.GetSprite()->texture->rgba, pixels);
    EXPECT_EQ(label.GetRectTransform().SizeDelta(), size);
    EXPECT_TRUE(EventsOn("ui", "LevelLabel").empty()) << "the label is never resized";
}

}  // namespace
}  // namespace game_test
