/*
 * Builds the whole in-game interface once per test and checks it from outside: by object name, by
 * rectangle in pixels, by what a touch hits and by the lines left in the trace. The fixture makes
 * the picture data and the weapon groups, creates the managers, then has the interface built and
 * connected, so each test starts from a fresh world with the first weapon group open. Tests run a
 * frame before they measure or touch, drive the panels directly or through named clicks, and read
 * the result from the Hud handles. Screen size, current preference store and trace sink are global
 * to the process, so the fixture puts them back or clears them afterwards.
 */
#include "content/hud.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "content/game_scene.hpp"
#include "content/ui_sprites.hpp"
#include "engine/log/trace.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "engine/ui/animated_element.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/content_catalog.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "support/engine_fixture.hpp"
#include "ui/bottom_panel.hpp"
#include "ui/game_over_panel.hpp"
#include "ui/group_item.hpp"
#include "ui/settings_panel.hpp"
#include "ui/top_panel.hpp"
#include "ui/ui_main_manager.hpp"
#include "ui/weapon_bar.hpp"
#include "ui/weapon_item.hpp"

namespace {

namespace fs = std::filesystem;
using content::Hud;
using engine::Vector2;

// The weapon bar's part of the game data, on the game's own pictures; the groups as shipped.
std::shared_ptr<GameConfig> BarConfig() {
    // The catalog is local, but the sprites found in it go into the config, which is what the
    // interface and the tests share.
    ContentCatalog catalog;
    content::AddUiSprites(catalog);
    auto config = std::make_shared<GameConfig>();
    // Groups are counted from 1, so index 0 is filled with null. The button at position i shows
    // groups[i + 1]: the first one, i = 0, shows groupBullet at index 1.
    config->groups.push_back(nullptr);
    for (const char* name : {"groupBullet", "groupBrush", "groupChair", "groupClown", "groupShuriken"})
        config->groups.push_back(catalog.FindSprite(name));
    // Unlike the groups, this list has no leading null: a weapon's picture is looked up at its
    // WeaponType value minus one. Every name adds one entry, the empty ones too, which keeps the
    // later pictures in place: weaponBee at index 5, weaponElectric at 6, weaponWaterMelon at 9.
    // Dropping an entry would shift all that follow.
    for (const char* name : {"weaponAk", "weaponFire", "weaponPistol", "weaponRocket", "", "weaponBee",
                             "weaponElectric", "", "weaponVampireTeeth", "weaponWaterMelon"})
        config->weapons.push_back(catalog.FindSprite(name));
    config->barNormal = catalog.FindSprite("barNormal");
    config->barClick = catalog.FindSprite("barClick");
    config->gunNormal = catalog.FindSprite("gunNormal");
    config->gunClick = catalog.FindSprite("gunClick");
    return config;
}

// Makes new GroupData objects on every call, so a test can ask again for the expected ids without
// touching those the interface was built from. The order here is the order of the buttons and must
// match the group names the tests list.
std::vector<std::shared_ptr<GroupData>> ShippedGroups() {
    using W = WeaponType;
    std::vector<std::shared_ptr<GroupData>> groups;
    // The loop variable is a copy, not a reference, because an initializer list's elements are
    // const; the copy can then be moved into the group.
    for (std::vector<W> ids : std::vector<std::vector<W>>{{W::Ak, W::Pistol},
                                                          {W::Fire, W::Electric},
                                                          {W::Rocket},
                                                          {W::Bee, W::VampireTeeth},
                                                          {W::WaterMelon}})
        groups.push_back(std::make_shared<GroupData>(GroupData{std::move(ids)}));
    return groups;
}

// A new folder for each test, so that no saved preference or level passes from one test to
// another, even when several run at the same time.
fs::path MakeTempDir() {
    // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable string
    // of our own; afterwards it holds the real folder name, which is returned as the path.
    std::string pattern = (fs::temp_directory_path() / "hud_test_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

// The interface on the game's default window, with the game's managers over a store in a
// temporary folder and the trace kept. No arena and no weapons: a level load stops at its first
// step, and the level number shows that the continue button started one.
class HudTest : public testing_support::EngineFixture {
  protected:
    // The members' own initialisers, the config and the saved screen size among them, have all run
    // before this body. The size is set before the interface is built, and the store and the sink
    // are in place before the managers are created, so all of them work on this test's values.
    HudTest() : dir(MakeTempDir()), prefs(dir / "prefs.json") {
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::PrefsStore::SetCurrent(&prefs);
        // The sink holds this object's address and appends to its trace, so it must be taken away
        // before the fixture's members are destroyed.
        engine::Trace::SetSink([this](const nlohmann::json& line) { trace.push_back(line); });
        auto& manager = World().CreateObject("GameManager").AddComponent<GameManager>();
        // The manager shares the very config object that the tests compare sprites against, and
        // has it before ConnectHud joins it to the interface.
        manager.gameData = std::make_shared<GameData>();
        manager.gameData->gameConfig = config;
        auto& controller = World().CreateObject("GameController").AddComponent<GameController>();
        hud = content::BuildHud(World(), *config, ShippedGroups());
        content::ConnectHud(hud, manager, controller, {});
    }
    // The body runs before the members are destroyed, so the global sink and store pointer are
    // cleared while trace and prefs still exist. Otherwise a trace line written during the later
    // teardown would land in a dead vector.
    ~HudTest() override {
        engine::Trace::SetSink({});
        engine::PrefsStore::SetCurrent(nullptr);
        engine::Screen::width = savedWidth;
        engine::Screen::height = savedHeight;
        // With an error code remove_all reports failure instead of throwing, which matters in a
        // destructor, where an exception would end the process. A folder left behind does not fail
        // the test.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Throws on an unknown name, so a test ends with that name in its message instead of following
    // a null pointer. For objects that should be absent, use FindByName itself.
    engine::SceneObject& Named(const char* name) {
        engine::SceneObject* object = World().FindByName(name);
        if (!object) throw std::runtime_error(std::string("no object ") + name);
        return *object;
    }
    // Corners 0 and 2 are opposite, lower left and upper right, so their mean is the middle. A
    // strip from (0, 0) to (540, 200) would give (270, 100).
    static Vector2 Centre(const engine::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    }
    static int Level() { return GameManager::Instance()->PlayerProfile->GameLevel; }
    // Keeps the trace lines of one kind about one object, as text and in the order they were
    // written. Tests clear the trace first when they want to count only what a single step wrote.
    std::vector<std::string> Events(const char* kind, const char* object) const {
        std::vector<std::string> out;
        for (const auto& line : trace)
            if (line["event"] == kind && line["obj"] == object) out.push_back(line.dump());
        return out;
    }

    // Turns the two opposite corners into origin and size, in screen pixels with y going up, so
    // Max() is the upper right corner.
    static engine::Rect ScreenRect(const engine::SceneObject& object) {
        const auto corners = object.GetComponent<engine::RectTransform>()->GetWorldCorners();
        return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
    }

    std::shared_ptr<GameConfig> config = BarConfig();
    // Has to stay declared before prefs: members are initialised in order of declaration, and the
    // store's path is built from this folder.
    fs::path dir;
    engine::PrefsStore prefs;
    std::vector<nlohmann::json> trace;
    Hud hud;

  private:
    // Initialised before the constructor body runs, although declared last, so these hold the size
    // from before the fixture sets 540 x 960.
    int savedWidth = engine::Screen::width;
    int savedHeight = engine::Screen::height;
};

TEST_F(HudTest, NamesWhatTheGameAndScriptsReferTo) {
    EXPECT_EQ(&Named("Canvas"), &hud.canvas->Owner());
    EXPECT_EQ(Named("Canvas").GetComponent<UIMainManager>(), &*hud.uiMainManager);
    EXPECT_EQ(UIMainManager::Instance(), &*hud.uiMainManager);
    EXPECT_EQ(Named("TopPanel").GetComponent<TopPanel>(), &*hud.topPanel);
    EXPECT_EQ(Named("GameOverPanel").GetComponent<GameOverPanel>(), &*hud.gameOverPanel);
    EXPECT_EQ(Named("BottomPanel").GetComponent<BottomPanel>(), &*hud.bottomPanel);
    EXPECT_EQ(Named("imgBossHp").GetComponent<engine::Image>(), &*hud.imgBossHp);
    EXPECT_EQ(Named("ContinueButton").GetComponent<engine::Button>(), &*hud.continueButton);
    const engine::Transform* replay = hud.gameOverPanel->GetTransform().Find("ReplayButton");
    // An assertion, not an expectation, since the next line follows the pointer.
    ASSERT_NE(replay, nullptr) << "on the panel, beside Continue";
    EXPECT_NE(replay->Owner().GetComponent<engine::Button>(), nullptr);
    EXPECT_EQ(hud.uiMainManager->topPanel, hud.topPanel);
    EXPECT_EQ(hud.uiMainManager->bottomPanel, hud.bottomPanel);
    EXPECT_EQ(hud.uiMainManager->gameOverPanel, hud.gameOverPanel);
    EXPECT_EQ(hud.topPanel->imgBossHp, hud.imgBossHp);
    ASSERT_TRUE(hud.gameOverPanel->banner);
    // Each panel must find the animated element on its own object, because showing and hiding goes
    // through it.
    for (BaseUI* panel : std::vector<BaseUI*>{&*hud.topPanel, &*hud.gameOverPanel, &*hud.bottomPanel})
        EXPECT_EQ(panel->UiElement(), panel->Owner().GetComponent<engine::AnimatedElement>())
            << panel->Owner().Name();
}

TEST_F(HudTest, LaysOutAPortraitScreenInReferenceUnits) {
    RunFrames(1);
    // The reference is 1080 x 1920, so both 540 / 1080 and 960 / 1920 give 0.5. GetRect below
    // answers in reference units, while world corners are pixels: hence the halving in the checks
    // that follow.
    EXPECT_FLOAT_EQ(hud.canvas->ScaleFactor(), 0.5f) << "the default window is half the reference";
    const engine::Rect screen = engine::RectTransform::On(hud.canvas->Owner()).GetRect();
    EXPECT_FLOAT_EQ(screen.width, 1080);
    EXPECT_FLOAT_EQ(screen.height, 1920);

    const auto bar = hud.imgBossHp->GetRectTransform().GetWorldCorners();
    // 396 x 52 reference units come out as 198 x 26 pixels.
    EXPECT_NEAR(bar[2].x - bar[0].x, 396 * 0.5f, 1e-3f);
    EXPECT_NEAR(bar[2].y - bar[0].y, 52 * 0.5f, 1e-3f);
    EXPECT_GT(bar[0].y, 960 * 0.8f) << "at the top of the screen";

    const auto strip = engine::RectTransform::On(hud.bottomPanel->Owner()).GetWorldCorners();
    EXPECT_FLOAT_EQ(strip[0].y, 0);
    EXPECT_FLOAT_EQ(strip[0].x, 0);
    EXPECT_FLOAT_EQ(strip[2].x, 540);
    EXPECT_FLOAT_EQ(strip[2].y, Hud::kBottomPanelHeight * 0.5f);
}

TEST_F(HudTest, TheBarGivesWayTowardsItsLeftEnd) {
    RunFrames(1);
    // SetInfo fills the bar, which gives the full-width corners to compare with.
    hud.topPanel->SetInfo();
    const auto full = hud.imgBossHp->GetRectTransform().GetWorldCorners();
    hud.topPanel->SetHp(0.5f);
    const auto half = hud.imgBossHp->GetRectTransform().GetWorldCorners();
    EXPECT_FLOAT_EQ(half[0].x, full[0].x) << "the left end stays";
    // The right end moves to the middle of the full bar: 198 pixels wide at first, 99 at half.
    // Keeping both y values shows that the bar is shortened and not scaled as a whole.
    EXPECT_NEAR(half[2].x, full[0].x + (full[2].x - full[0].x) / 2, 1e-3f);
    EXPECT_FLOAT_EQ(half[0].y, full[0].y);
    EXPECT_FLOAT_EQ(half[2].y, full[2].y);
}

TEST_F(HudTest, TheBarsSizesAreTraced) {
    RunFrames(1);
    // Drops what building and the first frame wrote, so the sizes below come from the three calls
    // alone.
    trace.clear();
    hud.topPanel->SetHp(0.5f);
    hud.topPanel->SetHp(0);
    hud.topPanel->SetInfo();
    std::vector<std::vector<float>> sizes;
    for (const auto& line : trace)
        if (line["event"] == "ui" && line["obj"] == "imgBossHp")
            sizes.push_back(line["size"].get<std::vector<float>>());
    // The trace has reference units, not pixels: 396 * 0.5 = 198, then 0, then the full 396 from
    // SetInfo. Each call writes exactly one line, and an empty bar is traced as well.
    EXPECT_EQ(sizes, (std::vector<std::vector<float>>{{198, 52}, {0, 52}, {396, 52}}));
}

TEST_F(HudTest, TheGameOverPanelStartsOffScreenAndDoesNotTakeTouches) {
    RunFrames(1);
    engine::AnimatedElement& element = *hud.gameOverPanel->UiElement();
    // Two different questions: IsVisible is the state asked for and changes as soon as a panel is
    // hidden, while IsOnScreen would still be true for a panel sliding out.
    EXPECT_FALSE(element.IsVisible());
    EXPECT_FALSE(element.IsOnScreen()) << "hidden at once, not on its way out";
    EXPECT_TRUE(hud.topPanel->IsVisible());
    EXPECT_TRUE(hud.bottomPanel->IsVisible());
    // Compared with the level before the clicks, so the test does not depend on which level a new
    // profile starts at.
    const int level = Level();
    EXPECT_FALSE(engine::EventSystem::Of(World()).Click("ContinueButton"));
    EXPECT_FALSE(engine::EventSystem::Of(World()).Click("ReplayButton"));
    EXPECT_EQ(Level(), level);
}

TEST_F(HudTest, ContinueButtonStartsTheNextLevelAndHidesThePanel) {
    RunFrames(1);
    const int level = Level();
    hud.gameOverPanel->SetInfo(true);
    // Time for the panel to come in, so that the click below finds the button in place.
    RunFrames(30);
    trace.clear();
    ASSERT_TRUE(engine::EventSystem::Of(World()).Click("ContinueButton"));
    EXPECT_EQ(Level(), level + 1);
    // The panel counts as hidden at once although its way out is still being animated, and a
    // single click must write a single hide line.
    EXPECT_FALSE(hud.gameOverPanel->IsVisible());
    EXPECT_TRUE(hud.gameOverPanel->UiElement()->IsAnimating());
    EXPECT_EQ(Events("hide", "GameOverPanel").size(), 1u);
    RunFrames(30);
    // The second click is refused, so the level has gone up by one and not by two.
    EXPECT_FALSE(engine::EventSystem::Of(World()).Click("ContinueButton")) << "gone with the panel";
    EXPECT_EQ(Level(), level + 1);
}

TEST_F(HudTest, TouchesOnTheBottomStripBelongToTheUi) {
    RunFrames(1);
    engine::EventSystem& events = engine::EventSystem::Of(World());
    EXPECT_TRUE(events.IsPointerOverUi({20, 10})) << "the strip's corner, away from any button";
    // Two pixels below the strip's upper edge, half way across the 540 pixel window: the strip
    // takes touches over its whole height.
    EXPECT_TRUE(events.IsPointerOverUi({270, Hud::kBottomPanelHeight * 0.5f - 2}));
    EXPECT_FALSE(events.IsPointerOverUi({270, 480})) << "the arena";
    EXPECT_FALSE(events.IsPointerOverUi(Centre(hud.imgBossHp->GetRectTransform())))
        << "the health bar is a picture";
    EXPECT_FALSE(events.IsPointerOverUi(Centre(engine::RectTransform::On(Named("ContinueButton")))))
        << "the hidden panel";
}

TEST_F(HudTest, TheBarsPartsAreNamedForScriptsAndTests) {
    RunFrames(1);
    const char* groups[] = {"Bullet", "Brush", "Chair", "Clown", "Shuriken"};
    ASSERT_EQ(hud.groupItems.size(), 5u);
    // The panel and the bar must hold the same objects in the same order as the Hud, since a group
    // is matched to its row by position.
    ASSERT_EQ(hud.bottomPanel->groupItems, hud.groupItems);
    ASSERT_EQ(hud.bottomPanel->weaponBar, hud.weaponBar);
    ASSERT_EQ(hud.weaponBar->weaponParent.size(), 5u);
    EXPECT_EQ(&Named("WeaponBar"), &hud.weaponBar->Owner());
    for (size_t i = 0; i < 5; ++i) {
        const std::string group = groups[i];
        engine::SceneObject& button = hud.groupItems[i]->Owner();
        EXPECT_EQ(button.Name(), "GroupItem_" + group);
        EXPECT_NE(button.GetComponent<engine::Button>(), nullptr) << group;
        EXPECT_EQ(hud.groupItems[i]->groupImt->Owner().Name(), "groupImt");
        EXPECT_EQ(hud.groupItems[i]->groupImt->GetSprite(), config->groups[i + 1]) << group;
        // The expected picture comes from the group's first id, looked up at its value minus one
        // because weapons has no null in front.
        const WeaponType first = ShippedGroups()[i]->WeaponIds.front();
        EXPECT_EQ(hud.groupItems[i]->firstWeaponImg->GetSprite(),
                  config->weapons[static_cast<size_t>(first) - 1])
            << group << " shows its first weapon";
        EXPECT_EQ(hud.weaponBar->weaponParent[i]->Owner().Name(), "WeaponParent_" + group);
    }
    // The prefab is a template from which the shown items are made; their names add the weapon to
    // its own, as in WeaponItem_Ak.
    const WeaponItem& prefab = *hud.bottomPanel->weaponItemPrefab;
    EXPECT_TRUE(prefab.Owner().IsTemplate());
    EXPECT_EQ(prefab.Owner().Name(), "WeaponItem");
    EXPECT_EQ(prefab.barImg->GetSprite(), config->gunNormal);
    for (const char* shown : {"WeaponItem_Ak", "WeaponItem_Pistol"})
        EXPECT_NE(Named(shown).GetComponent<engine::Button>(), nullptr) << shown;
    // Items are found only for the open group, so a test has to click a group before it asks for
    // that group's weapons by name.
    EXPECT_EQ(World().FindByName("WeaponItem_Fire"), nullptr) << "its group is not open";
}

// Each row centred in the strip, groups below weapons, every button big enough to read and to hit
// with a thumb on the default 540 x 960 window, and none over another.
TEST_F(HudTest, TheBarsTwoRowsFitTheStrip) {
    RunFrames(1);
    const engine::Rect strip = ScreenRect(hud.bottomPanel->Owner());
    const auto inside = [&](const engine::Rect& r) {
        return r.x >= strip.x && r.Max().x <= strip.Max().x && r.y >= strip.y && r.Max().y <= strip.Max().y;
    };
    std::vector<engine::Rect> groupRects;
    for (const auto& item : hud.groupItems) groupRects.push_back(ScreenRect(item->Owner()));
    for (size_t i = 0; i < groupRects.size(); ++i) {
        const engine::Rect& r = groupRects[i];
        EXPECT_TRUE(inside(r)) << i;
        EXPECT_GE(r.width, 75) << i;
        // Square buttons on one common base line, so the first button's upper edge can stand for
        // the whole row in the check against the weapons below.
        EXPECT_FLOAT_EQ(r.width, r.height) << i;
        EXPECT_FLOAT_EQ(r.y, groupRects[0].y) << i;
        if (i > 0) {
            EXPECT_GT(r.x, groupRects[i - 1].Max().x) << i;
        }
    }
    // The row is centred when the gap left of the first button equals the gap right of the last
    // one.
    EXPECT_NEAR(groupRects.front().x - strip.x, strip.Max().x - groupRects.back().Max().x, 1e-3f);

    const char* weapons[][2] = {{"Ak", "Pistol"},
                                {"Fire", "Electric"},
                                {"Rocket", nullptr},
                                {"Bee", "VampireTeeth"},
                                {"WaterMelon", nullptr}};
    for (size_t g = 0; g < 5; ++g) {
        // Opening the group is what makes its weapon items findable; Named would throw without it.
        // No frame is run in between, so the row must be laid out by the click itself.
        ASSERT_TRUE(engine::EventSystem::Of(World()).Click(hud.groupItems[g]->Owner().Name()));
        std::vector<engine::Rect> row;
        // The null that fills up a one-weapon group is skipped. Every group has at least one
        // weapon, so front and back below always exist.
        for (const char* weapon : weapons[g])
            if (weapon) row.push_back(ScreenRect(Named(("WeaponItem_" + std::string(weapon)).c_str())));
        for (size_t i = 0; i < row.size(); ++i) {
            EXPECT_TRUE(inside(row[i])) << weapons[g][i];
            EXPECT_GE(row[i].width, 75) << weapons[g][i];
            EXPECT_GT(row[i].y, groupRects[0].Max().y) << weapons[g][i] << " is above the groups";
            if (i > 0) {
                EXPECT_GT(row[i].x, row[i - 1].Max().x) << weapons[g][i];
            }
        }
        EXPECT_NEAR(row.front().x - strip.x, strip.Max().x - row.back().Max().x, 1e-3f) << "centred";
    }
}

// A tap anywhere near a button's middle reaches it through the picture on top, the icon.
TEST_F(HudTest, EveryButtonOfTheBarTakesATapAtItsCentre) {
    RunFrames(1);
    engine::EventSystem& events = engine::EventSystem::Of(World());
    // An assertion that fails in here leaves only this lambda: the test goes on with the next
    // button, and one run reports every button that is wrong.
    const auto check = [&](engine::SceneObject& button, const engine::Ref<engine::Image>& icon,
                           const engine::Ref<engine::Image>& bar) {
        EXPECT_TRUE(icon->raycastTarget && bar->raycastTarget) << button.Name();
        const Vector2 centre = Centre(engine::RectTransform::On(button));
        engine::Graphic* hit = events.Raycast(centre);
        ASSERT_NE(hit, nullptr) << button.Name();
        EXPECT_EQ(hit, icon.Get()) << button.Name();
        // The ray hits a picture, not a button; the press belongs to the nearest Button found
        // going up from that picture.
        EXPECT_EQ(hit->Owner().GetComponentInParent<engine::Button>(), button.GetComponent<engine::Button>());
        const engine::Rect r = ScreenRect(button);
        // A point 8% in from the lower left corner, about 6 pixels on a button 75 wide, where the
        // icon no longer covers the background.
        const Vector2 nearCorner{r.x + r.width * 0.08f, r.y + r.height * 0.08f};
        ASSERT_NE(events.Raycast(nearCorner), nullptr) << button.Name();
        EXPECT_EQ(events.Raycast(nearCorner)->Owner().GetComponentInParent<engine::Button>(),
                  button.GetComponent<engine::Button>())
            << button.Name() << ": the background takes it outside the icon";
    };
    for (const auto& group : hud.groupItems) {
        check(group->Owner(), group->groupImt, group->barImg);
        ASSERT_TRUE(events.Click(group->Owner().Name()));
        // groupType counts from 1 and weaponParent from 0. The click just above opened this group,
        // so its row has children to check.
        for (engine::Transform* child :
             hud.weaponBar->weaponParent[static_cast<size_t>(group->groupType) - 1]->Children()) {
            WeaponItem& item = *child->Owner().GetComponent<WeaponItem>();
            check(item.Owner(), item.weaponImg, item.barImg);
        }
    }
}

// Green when full, yellow at half, red near the end, from the share each call passes; a new level's
// full bar is green again. The colour adds nothing to the bar's trace, which keeps its sizes only.
TEST_F(HudTest, TheBarIsColouredByWhatIsLeft) {
    RunFrames(1);
    hud.topPanel->SetInfo();
    struct Case {
        float percent;
        // Each colour is judged by thresholds, not by exact values, so shades can be tuned: yellow
        // is red and green both over 0.7, and blue has to stay at or below 0.3 in all four cases.
        bool red, green;  // channels over 0.7
        bool blue;        // over 0.3
    };
    for (const Case& c : {Case{1, false, true, false}, Case{0.5f, true, true, false},
                          Case{0.08f, true, false, false}, Case{0, true, false, false}}) {
        hud.topPanel->SetHp(c.percent);
        const engine::Color color = hud.imgBossHp->GetColor();
        EXPECT_EQ(color.r > 0.7f, c.red) << c.percent;
        EXPECT_EQ(color.g > 0.7f, c.green) << c.percent;
        EXPECT_EQ(color.b > 0.3f, c.blue) << c.percent;
        EXPECT_EQ(color.a, 1) << c.percent;
    }
    // Between the fixed points the colour has to blend: at 0.75 green still leads red, and at 0.3
    // there is less green than at 0.5.
    EXPECT_GT(TopPanel::BarColor(0.75f).g, TopPanel::BarColor(0.75f).r)
        << "greener than yellow on the way down";
    EXPECT_LT(TopPanel::BarColor(0.3f).g, TopPanel::BarColor(0.5f).g) << "redder past half";
    trace.clear();
    // The last case left the bar at zero and red, so this shows that SetInfo resets the colour
    // along with the width. The whole trace is counted, so a line written for the colour under any
    // name would fail the test.
    hud.topPanel->SetInfo();
    EXPECT_EQ(hud.imgBossHp->GetColor(), TopPanel::BarColor(1));
    EXPECT_EQ(Events("ui", "imgBossHp").size(), 1u);
    EXPECT_EQ(trace.size(), 1u) << "only the bar's size";
}

// On the small and the full-size phone: the settings button sits in the screen's top right corner,
// big enough for a thumb, clear of the health bar, its label and the weapon bar.
TEST_F(HudTest, TheSettingsButtonIsClearOfTheBar) {
    for (auto [w, h] : {std::pair{540, 960}, {1080, 1920}}) {
        engine::Screen::width = w;
        engine::Screen::height = h;
        // The frame lets the canvas take the new size before anything is measured; the fixture's
        // destructor restores the old one.
        RunFrames(1);
        const engine::Rect gear = ScreenRect(hud.settingsButton->Owner());
        EXPECT_GE(gear.width, 0.1f * w) << w;
        // For the 540 x 960 window: at least 54 pixels wide, starting at x = 405 or further right
        // and y = 816 or higher. The limits are shares of the screen, so the larger one is held to
        // the same layout.
        EXPECT_GE(gear.x, w * 0.75f) << w;
        EXPECT_LE(gear.Max().x, w) << w;
        EXPECT_LE(gear.Max().y, h) << w;
        EXPECT_GE(gear.y, h * 0.85f) << w;
        for (const char* other : {"HpFrame", "BossLabel", "LevelLabel"}) {
            const engine::Rect r = ScreenRect(Named(other));
            // Ending left of the gear or below it is enough to be clear of it; being clear on both
            // axes is not required.
            EXPECT_TRUE(r.Max().x < gear.x || r.Max().y < gear.y) << other << " at " << w;
            EXPECT_GE(r.x, 0) << other << " at " << w;
        }
        engine::EventSystem& events = engine::EventSystem::Of(World());
        EXPECT_EQ(events.Raycast(Centre(engine::RectTransform::On(hud.settingsButton->Owner())))
                      ->Owner()
                      .GetComponentInParent<engine::Button>(),
                  &*hud.settingsButton)
            << w;
        // The middle of the screen must stay free for play while the settings panel is hidden.
        EXPECT_FALSE(hud.settingsPanel->IsVisible());
        EXPECT_FALSE(events.IsPointerOverUi({w * 0.5f, h * 0.5f})) << "the hidden panel takes no touch";
    }
}

}  // namespace
