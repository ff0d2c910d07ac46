/*
 * Builds a bottom panel with its weapon bar in a live scene, presses group and weapon buttons by
 * name, and reads the outcome back as sprite names, active rows, recorded weapon choices and trace
 * lines. A test may change the group lists, then calls Build, which wires the objects and runs the
 * first frame; the lookup helpers work only after that. Group buttons, group data and weapon rows
 * sit in three parallel lists, so the group type less one is the index into each. Start-up already
 * chooses a weapon, so the record of choices holds an entry when Build returns.
 */
#include "ui/weapon_bar.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/event_manager/event_manager.hpp"
#include "engine/log/trace.hpp"
#include "engine/scene/bind_method.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/screen/screen.hpp"
#include "engine/ui/animated_element.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_manager.hpp"
#include "support/engine_fixture.hpp"
#include "ui/bottom_panel.hpp"
#include "ui/group_item.hpp"
#include "ui/ui_main_manager.hpp"
#include "ui/weapon_item.hpp"
#include "vocab/game_events.hpp"

namespace {

using engine::SceneObject;
using engine::Vector2;
using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;
using W = WeaponType;

// The name is the one thing set on the sprite, so that a picture can be checked by comparing
// strings.
std::shared_ptr<engine::Sprite> Named(std::string name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = std::move(name);
    return sprite;
}

// An image with no sprite reads as "none", which lets a test expect a missing picture. The image
// reference itself must be set, as it is followed unchecked.
std::string SpriteName(const engine::Ref<engine::Image>& image) {
    return image->GetSprite() ? image->GetSprite()->name : "none";
}

// Hears the weapon choices while it lives, after every button.
class WeaponChoices : public engine::Component {
  public:
    std::vector<WeaponType> heard;
    void OnEnabled() override {
        EventManager::Instance().AddListener(
            EventDelegate<WeaponItemClickEvent>::Bind<&WeaponChoices::On>(this));
    }
    void OnDisabled() override {
        // The delegate is bound afresh from the same method and object as in OnEnabled, so the
        // pair is what ties this removal to that subscription. Without it the event manager would
        // keep a delegate to a listener that is switched off.
        EventManager::Instance().RemoveListener(
            EventDelegate<WeaponItemClickEvent>::Bind<&WeaponChoices::On>(this));
    }

  private:
    void On(const WeaponItemClickEvent& e) { heard.push_back(e.WeaponType); }
};

// The bar as the canvas holds it, over the game data's pictures, on a portrait screen at the canvas's
// reference size. Each sprite is named after its slot: "group3", "weapon7", "barClick" ...
class BarTest : public testing_support::EngineFixture {
  protected:
    BarTest() {
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        // The sink holds `this` and appends to the fixture's own list, so it must not outlive the
        // fixture.
        engine::Trace::SetSink([this](const nlohmann::json& line) { trace.push_back(line); });
    }
    ~BarTest() override {
        // Taken out in the destructor's body, while `trace` still exists. The members go next and
        // the engine fixture's teardown runs after them, so a line written then would land in a
        // destroyed vector.
        engine::Trace::SetSink({});
        engine::Screen::width = savedWidth;
        engine::Screen::height = savedHeight;
    }

    // The shipped groups unless a test changes `groups` first; the first frame sets the bar up.
    void Build() {
        auto config = std::make_shared<GameConfig>();
        // Index 0 is a filler, so that a group's picture sits at the number of its type: type 1
        // finds "group1" at index 1. The weapons below have no filler, so weapon type 10 finds
        // "weapon10" at index 9.
        config->groups.push_back(nullptr);
        for (int g = 1; g <= 5; ++g) config->groups.push_back(Named("group" + std::to_string(g)));
        for (int w = 1; w <= 10; ++w) config->weapons.push_back(Named("weapon" + std::to_string(w)));
        // The first entry spells out the pair type and the bare braces after it take the same one.
        // Each field is a pointer to a GameConfig member, so one assignment fills four sprites.
        for (auto [field, name] : {std::pair{&GameConfig::barNormal, "barNormal"},
                                   {&GameConfig::barClick, "barClick"},
                                   {&GameConfig::gunNormal, "gunNormal"},
                                   {&GameConfig::gunClick, "gunClick"}})
            (*config).*field = Named(name);
        auto& manager = World().CreateObject("GameManager").AddComponent<GameManager>();
        // The game data must be in place before the first frame, since the bar takes its pictures
        // from it while setting up.
        manager.gameData = std::make_shared<GameData>();
        manager.gameData->gameConfig = config;

        SceneObject& root = World().CreateObject("Canvas");
        root.AddComponent<engine::Canvas>();
        SceneObject& strip = World().CreateObject("BottomPanel", &root.GetTransform());
        engine::RectTransform::On(strip).SetSizeDelta({1080, 400});
        strip.AddComponent<engine::AnimatedElement>();
        panel = &strip.AddComponent<BottomPanel>();

        SceneObject& rows = World().CreateObject("WeaponBar", &strip.GetTransform());
        // The row width of 1000 decides when buttons have to be narrowed; at 180 each, five fit
        // without gaps and six do not.
        engine::RectTransform::On(rows).SetSizeDelta({1000, 180});
        engine::RectTransform::On(rows).SetAnchoredPosition({0, 100});
        bar = &rows.AddComponent<WeaponBar>();
        // One turn adds one entry to groupItems, groupDatas and weaponParent alike, which keeps
        // the three lists in step. Types start at 1, so i = 0 makes the Bullet button and row, and
        // a test with three lists gets three groups.
        for (size_t i = 0; i < groups.size(); ++i) {
            const std::string group(EnumName(static_cast<GroupType>(i + 1)));
            SceneObject& button = Rect("GroupItem_" + group, &strip.GetTransform(), {160, 160});
            auto& item = button.AddComponent<GroupItem>();
            item.barImg = button.AddComponent<engine::Image>();
            item.groupImt =
                Rect("groupImt", &button.GetTransform(), {120, 120}).AddComponent<engine::Image>();
            item.firstWeaponImg =
                Rect("firstWeaponImg", &button.GetTransform(), {60, 60}).AddComponent<engine::Image>();
            button.AddComponent<engine::Button>().onClick.AddListener(
                engine::BindMethod<&GroupItem::OnClick>(item));
            // Centres run -400, -200, 0, 200, 400. With buttons 160 wide that leaves 40 between
            // neighbours, so a click on one cannot land on the next.
            engine::RectTransform::On(button).SetAnchoredPosition({-400 + 200.0f * i, -100});
            panel->groupItems.emplace_back(item);
            panel->groupDatas.push_back(std::make_shared<GroupData>(GroupData{groups[i]}));
            SceneObject& row = Rect("WeaponParent_" + group, &rows.GetTransform(), {1000, 180});
            bar->weaponParent.emplace_back(row.GetTransform());
        }
        panel->weaponBar = *bar;
        // The lambda keeps its own share of `config`, as it may run after Build's local pointer is
        // gone. It creates its objects in the world it is handed, not in World().
        World().RegisterTemplate("WeaponItem", [config](engine::World& w) -> SceneObject& {
            SceneObject& button = w.CreateObject("WeaponItem");
            engine::RectTransform::On(button).SetSizeDelta({180, 180});
            auto& item = button.AddComponent<WeaponItem>();
            item.barImg = button.AddComponent<engine::Image>();
            // This is the look a weapon button has until it hears a choice, which is why buttons
            // in rows that have not been opened read "gunNormal".
            item.barImg->SetSprite(config->gunNormal);
            SceneObject& icon = w.CreateObject("weaponImg", &button.GetTransform());
            engine::RectTransform::On(icon).SetSizeDelta({130, 130});
            item.weaponImg = icon.AddComponent<engine::Image>();
            button.AddComponent<engine::Button>().onClick.AddListener(
                engine::BindMethod<&WeaponItem::OnClick>(item));
            return button;
        });
        panel->weaponItemPrefab = World().LoadTemplate("WeaponItem")->GetComponent<WeaponItem>();

        SceneObject& backdrop = World().CreateObject("Background", &root.GetTransform());
        auto& ui = root.AddComponent<UIMainManager>();
        ui.SetBackground(backdrop.AddComponent<engine::AnimatedElement>());
        // The top and game over panels are left unset; start-up has to manage with the bottom
        // panel alone.
        ui.bottomPanel = *panel;
        // The listener has to exist before the frame below, because the start-up choice is raised
        // during it and would otherwise go unrecorded.
        choices = &World().CreateObject("Choices").AddComponent<WeaponChoices>();
        RunFrames(1);
    }

    SceneObject& Rect(std::string name, engine::Transform* parent, Vector2 size) {
        SceneObject& object = World().CreateObject(std::move(name), parent);
        engine::RectTransform::On(object).SetSizeDelta(size);
        return object;
    }

    // Bullet, type 1, is entry 0. A type beyond the groups that were built throws from at()
    // instead of reading past the end.
    GroupItem& Group(GroupType g) { return *panel->groupItems.at(static_cast<size_t>(g) - 1); }
    engine::Transform& Row(GroupType g) { return *bar->weaponParent.at(static_cast<size_t>(g) - 1); }
    // The weapon buttons of a group's row, in row order.
    std::vector<WeaponItem*> Items(GroupType g) {
        // The children are read anew on each call and hidden rows are included, so a test can
        // inspect buttons it could not press at that moment.
        std::vector<WeaponItem*> out;
        for (engine::Transform* child : Row(g).Children())
            out.push_back(child->Owner().GetComponent<WeaponItem>());
        return out;
    }
    // Looks a button up by its place in the row, which still tells two buttons apart when the same
    // weapon is listed twice and their names are equal.
    WeaponItem& Item(GroupType g, size_t i) { return *Items(g).at(i); }
    // The group buttons' backgrounds, in bar order.
    std::vector<std::string> GroupBars() {
        std::vector<std::string> out;
        for (const auto& item : panel->groupItems) out.push_back(SpriteName(item->barImg));
        return out;
    }
    std::vector<std::string> WeaponBars(GroupType g) {
        std::vector<std::string> out;
        for (WeaponItem* item : Items(g)) out.push_back(SpriteName(item->barImg));
        return out;
    }
    // Which rows are up, in bar order.
    std::vector<bool> RowsUp() {
        std::vector<bool> out;
        for (const auto& row : bar->weaponParent) out.push_back(row->Owner().ActiveSelf());
        return out;
    }
    // The result is false when the button cannot be clicked, as with one in a hidden row. Tests
    // assert on it so that a press that reached nothing does not pass for a press without effect.
    bool Press(const std::string& name) { return engine::EventSystem::Of(World()).Click(name); }

    // The outer position is the group type less one. Each weapon appears once here, so a button's
    // name points to a single button unless a test lists a weapon twice.
    std::vector<std::vector<WeaponType>> groups = {
        {W::Ak, W::Pistol}, {W::Fire, W::Electric}, {W::Rocket}, {W::Bee, W::VampireTeeth}, {W::WaterMelon}};
    BottomPanel* panel = nullptr;
    WeaponBar* bar = nullptr;
    WeaponChoices* choices = nullptr;
    // Engine trace lines in the order they were written. A test clears the list just before the
    // step whose lines it wants to examine.
    std::vector<nlohmann::json> trace;

  private:
    // Member initialisers run before the constructor's body, so these hold the screen size from
    // before the fixture changed it, although they are declared last.
    int savedWidth = engine::Screen::width;
    int savedHeight = engine::Screen::height;
};

TEST_F(BarTest, StartUpOpensTheFirstGroupAndChoosesTheRifle) {
    Build();
    EXPECT_EQ(GroupBars(),
              (std::vector<std::string>{"barClick", "barNormal", "barNormal", "barNormal", "barNormal"}));
    EXPECT_EQ(RowsUp(), (std::vector<bool>{true, false, false, false, false}));
    EXPECT_EQ(WeaponBars(GroupType::Bullet), (std::vector<std::string>{"gunClick", "gunNormal"}));
    // The record is compared whole, so a second choice raised during start-up would fail here as
    // well as a wrong one.
    EXPECT_EQ(choices->heard, std::vector<WeaponType>{W::Ak}) << "one choice, the rifle";
    for (int g = 1; g <= 5; ++g) {
        const auto group = static_cast<GroupType>(g);
        EXPECT_EQ(Group(group).groupType, group);
        // Shared pointers are compared, so the button must hold the very object in the panel's
        // list, not an equal copy.
        EXPECT_EQ(Group(group).groupData, panel->groupDatas.at(g - 1));
        EXPECT_EQ(SpriteName(Group(group).groupImt), "group" + std::to_string(g))
            << "groups by the type itself";
        // Group 1 begins with Ak, type 1, and expects "weapon1"; group 5 begins with WaterMelon,
        // type 10, and expects "weapon10".
        EXPECT_EQ(SpriteName(Group(group).firstWeaponImg),
                  "weapon" + std::to_string(static_cast<int>(groups[g - 1].front())))
            << "its first weapon's picture";
    }
}

TEST_F(BarTest, EachGroupsButtonsFollowItsListWithTheirIconsAndNames) {
    // Three lists make three groups: Bullet with weapons out of type order, Brush with none, Chair
    // with one. The odd order shows that the buttons follow the list and are not sorted by type.
    groups = {{W::WaterMelon, W::Ak, W::Bee}, {}, {W::Electric}};
    Build();
    ASSERT_EQ(Items(GroupType::Bullet).size(), 3u);
    std::vector<std::string> names, icons;
    for (WeaponItem* item : Items(GroupType::Bullet)) {
        names.push_back(item->Owner().Name());
        icons.push_back(SpriteName(item->weaponImg));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"WeaponItem_WaterMelon", "WeaponItem_Ak", "WeaponItem_Bee"}));
    EXPECT_EQ(icons, (std::vector<std::string>{"weapon10", "weapon1", "weapon6"}))
        << "weapons by type less one";
    EXPECT_EQ(Item(GroupType::Bullet, 0).weaponType, W::WaterMelon);
    EXPECT_TRUE(Items(GroupType::Brush).empty()) << "an empty list gives an empty row";
    EXPECT_EQ(SpriteName(Group(GroupType::Bullet).firstWeaponImg), "weapon10");
    EXPECT_EQ(SpriteName(Group(GroupType::Brush).firstWeaponImg), "none") << "and no weapon's picture";
    ASSERT_EQ(Items(GroupType::Chair).size(), 1u);
    EXPECT_EQ(WeaponBars(GroupType::Chair), std::vector<std::string>{"gunNormal"})
        << "the template's, while hidden";

    // Side by side, left to right in list order, centred on the row.
    std::vector<float> xs;
    for (WeaponItem* item : Items(GroupType::Bullet))
        xs.push_back(engine::RectTransform::On(item->Owner()).AnchoredPosition().x);
    // Neighbouring centres lie one button width plus one gap apart. With three buttons the middle
    // one falls on 0 and the outer two mirror each other.
    EXPECT_FLOAT_EQ(xs[0], -(180 + WeaponBar::kGap));
    EXPECT_FLOAT_EQ(xs[1], 0);
    EXPECT_FLOAT_EQ(xs[2], 180 + WeaponBar::kGap);
}

TEST_F(BarTest, ARowTooLongForTheBarIsNarrowedToFit) {
    // Eight buttons of 180 need 1440 before any gap, while the row offers 1000, so each must end
    // up narrower than 125.
    groups = {{W::Ak, W::Fire, W::Pistol, W::Rocket, W::Bee, W::Electric, W::VampireTeeth, W::WaterMelon}};
    Build();
    const std::vector<WeaponItem*> items = Items(GroupType::Bullet);
    ASSERT_EQ(items.size(), 8u);
    // Corner 0 gives the left edge and corner 2 the right edge. World corners show the narrowing
    // whether it comes from a smaller size or from a smaller scale.
    const auto first = engine::RectTransform::On(items.front()->Owner()).GetWorldCorners();
    const auto last = engine::RectTransform::On(items.back()->Owner()).GetWorldCorners();
    const auto row = engine::RectTransform::On(Row(GroupType::Bullet).Owner()).GetWorldCorners();
    // The outermost edges must meet the row's own edges, so the buttons fill the row as well as
    // fit in it. The tolerance allows for float rounding in the layout.
    EXPECT_NEAR(first[0].x, row[0].x, 1e-3f);
    EXPECT_NEAR(last[2].x, row[2].x, 1e-3f);
    for (size_t i = 1; i < items.size(); ++i) {
        const auto left = engine::RectTransform::On(items[i - 1]->Owner()).GetWorldCorners();
        const auto right = engine::RectTransform::On(items[i]->Owner()).GetWorldCorners();
        EXPECT_LT(left[2].x, right[0].x) << "button " << i << " overlaps the one before";
    }
}

// Each press shows only the pressed group's row and lights only its button, and chooses no weapon.
TEST_F(BarTest, PressingAGroupShowsItsRowOnly) {
    Build();
    // The rifle chosen at start-up is dropped, so the empty list at the end speaks for the group
    // presses alone.
    choices->heard.clear();
    // The order jumps both ways along the bar, and the last two entries press the same group
    // twice: the second press must still leave its row up.
    for (int g : {3, 1, 5, 2, 4, 4}) {
        const auto group = static_cast<GroupType>(g);
        ASSERT_TRUE(Press("GroupItem_" + std::string(EnumName(group))));
        std::vector<bool> up(5, false);
        up[g - 1] = true;
        EXPECT_EQ(RowsUp(), up) << EnumName(group);
        std::vector<std::string> bars(5, "barNormal");
        bars[g - 1] = "barClick";
        EXPECT_EQ(GroupBars(), bars) << EnumName(group);
    }
    EXPECT_TRUE(choices->heard.empty());
}

TEST_F(BarTest, PressingTheOpenGroupAgainSwitchesItsRowOffAndOn) {
    Build();
    ASSERT_TRUE(Press("GroupItem_Clown"));
    // The end state is the same before and after the second press, so the switching can be seen
    // only in the trace, which must start empty here.
    trace.clear();
    ASSERT_TRUE(Press("GroupItem_Clown"));
    std::vector<std::string> changes;
    // The event is tested first, so "obj" and "active" are read only from lines that report a
    // switch. Reading a missing key from a const JSON value is undefined. Rows that were already
    // down must add no line, as the expected list has just two.
    for (const auto& line : trace)
        if (line["event"] == "active" && line["obj"].get<std::string>().starts_with("WeaponParent_"))
            changes.push_back(line["obj"].get<std::string>() + (line["active"].get<bool>() ? " on" : " off"));
    EXPECT_EQ(changes, (std::vector<std::string>{"WeaponParent_Clown off", "WeaponParent_Clown on"}));
    EXPECT_EQ(RowsUp(), (std::vector<bool>{false, false, false, true, false}));
    EXPECT_EQ(GroupBars(),
              (std::vector<std::string>{"barNormal", "barNormal", "barNormal", "barClick", "barNormal"}));
}

TEST_F(BarTest, PressingAWeaponChoosesItAndLightsOnlyItsButton) {
    Build();
    choices->heard.clear();
    ASSERT_TRUE(Press("WeaponItem_Pistol"));
    EXPECT_EQ(WeaponBars(GroupType::Bullet), (std::vector<std::string>{"gunNormal", "gunClick"}));
    // Its weapons can be pressed only once their row is up.
    ASSERT_TRUE(Press("GroupItem_Clown"));
    ASSERT_TRUE(Press("WeaponItem_VampireTeeth"));
    EXPECT_EQ(WeaponBars(GroupType::Clown), (std::vector<std::string>{"gunNormal", "gunClick"}));
    ASSERT_TRUE(Press("WeaponItem_Bee"));
    EXPECT_EQ(WeaponBars(GroupType::Clown), (std::vector<std::string>{"gunClick", "gunNormal"}));
    // A repeated press leaves the look alone but still raises the event, so Bee stands twice in
    // the list below.
    ASSERT_TRUE(Press("WeaponItem_Bee"));
    EXPECT_EQ(WeaponBars(GroupType::Clown), (std::vector<std::string>{"gunClick", "gunNormal"})) << "again";
    EXPECT_EQ(choices->heard, (std::vector<WeaponType>{W::Pistol, W::VampireTeeth, W::Bee, W::Bee}));
    EXPECT_EQ(RowsUp(), (std::vector<bool>{false, false, false, true, false})) << "the row stays";
}

// A hidden row's buttons do not listen: they come back as they went and catch up with the next choice.
TEST_F(BarTest, AHiddenRowKeepsItsLookUntilTheNextChoice) {
    Build();
    // Opening Brush hides the Bullet row while Ak is lit. Fire is then chosen unheard by Ak's
    // button, so for a while a button is lit in each of the two rows.
    ASSERT_TRUE(Press("GroupItem_Brush"));
    ASSERT_TRUE(Press("WeaponItem_Fire"));
    ASSERT_TRUE(Press("GroupItem_Bullet"));
    EXPECT_EQ(WeaponBars(GroupType::Bullet), (std::vector<std::string>{"gunClick", "gunNormal"}))
        << "the rifle's button was hidden when the flamethrower was chosen";
    ASSERT_TRUE(Press("GroupItem_Brush"));
    EXPECT_EQ(WeaponBars(GroupType::Brush), (std::vector<std::string>{"gunClick", "gunNormal"}));
    ASSERT_TRUE(Press("WeaponItem_Electric"));
    ASSERT_TRUE(Press("GroupItem_Bullet"));
    EXPECT_FALSE(Press("WeaponItem_Electric")) << "hidden with its row";
    // The Bullet buttons hear this choice and Ak finally goes dark. Brush is hidden by now, so
    // Electric stays lit there although Pistol is the current weapon.
    ASSERT_TRUE(Press("WeaponItem_Pistol"));
    EXPECT_EQ(WeaponBars(GroupType::Bullet), (std::vector<std::string>{"gunNormal", "gunClick"}));
    EXPECT_EQ(WeaponBars(GroupType::Brush), (std::vector<std::string>{"gunNormal", "gunClick"}))
        << "as it was hidden";
}

TEST_F(BarTest, AWeaponListedTwiceLightsEveryButtonOfIt) {
    groups = {{W::Ak, W::Pistol, W::Ak}, {W::Ak}};
    Build();
    EXPECT_EQ(WeaponBars(GroupType::Bullet), (std::vector<std::string>{"gunClick", "gunNormal", "gunClick"}));
    engine::EventSystem& events = engine::EventSystem::Of(World());
    // Moves the light away from both Ak buttons, so that what is seen after the next press comes
    // from that press and not from start-up.
    ASSERT_TRUE(Press("WeaponItem_Pistol"));
    // The name finds the first; the third is pressed where it is.
    const auto corners = engine::RectTransform::On(Item(GroupType::Bullet, 2).Owner()).GetWorldCorners();
    // Opposite corners average to the middle of the button, the point farthest from its edges.
    const Vector2 centre = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    // Down and up at one point make a full click on the third button. The first must light too,
    // which shows that buttons compare the weapon's type and not which button was pressed.
    events.PointerDown(centre);
    events.PointerUp(centre);
    EXPECT_EQ(WeaponBars(GroupType::Bullet), (std::vector<std::string>{"gunClick", "gunNormal", "gunClick"}));
    EXPECT_EQ(WeaponBars(GroupType::Brush), std::vector<std::string>{"gunNormal"})
        << "hidden: the template's";
    EXPECT_EQ(choices->heard.back(), W::Ak);
}

// Listening goes with being enabled, each time anew: a button switched off and on again answers once.
TEST_F(BarTest, ButtonsListenOnlyWhileEnabled) {
    Build();
    GroupItem& brush = Group(GroupType::Brush);
    WeaponItem& pistol = Item(GroupType::Bullet, 1);
    // Only the listening components are switched off. The objects and their Button components stay
    // active, so the presses below still succeed and still raise their events.
    brush.SetEnabled(false);
    pistol.SetEnabled(false);
    bar->SetEnabled(false);
    ASSERT_TRUE(Press("GroupItem_Brush"));
    EXPECT_EQ(SpriteName(brush.barImg), "barNormal");
    EXPECT_EQ(RowsUp(), (std::vector<bool>{true, false, false, false, false})) << "the rows did not hear it";
    EXPECT_EQ(SpriteName(Group(GroupType::Bullet).barImg), "barNormal") << "the others did";
    ASSERT_TRUE(Press("WeaponItem_Pistol"));
    // Ak heard the choice and went dark, while Pistol, the chosen one, heard nothing, so no button
    // in the row is lit.
    EXPECT_EQ(WeaponBars(GroupType::Bullet), (std::vector<std::string>{"gunNormal", "gunNormal"}));

    // Two rounds, so that a subscription left behind by disabling would add up and show. In the
    // first round the switch-off meets components that are already off, which must do no harm.
    for (int i = 0; i < 2; ++i) {
        brush.SetEnabled(false);
        brush.SetEnabled(true);
        pistol.SetEnabled(false);
        pistol.SetEnabled(true);
        bar->SetEnabled(false);
        bar->SetEnabled(true);
    }
    trace.clear();
    ASSERT_TRUE(Press("GroupItem_Brush"));
    EXPECT_EQ(SpriteName(brush.barImg), "barClick");
    EXPECT_EQ(RowsUp(), (std::vector<bool>{false, true, false, false, false}));
    // Counts the switches of the Brush row both ways. One listener gives a single line; a second
    // would find the row open and add an off and an on, three in all.
    int switches = 0;
    for (const auto& line : trace)
        switches += line["event"] == "active" && line["obj"] == "WeaponParent_Brush";
    EXPECT_EQ(switches, 1) << "switched on once; a second listener would switch it off and on again";
    // Pistol's row was hidden by the Brush press, so it has to be opened again before Pistol can
    // be pressed.
    ASSERT_TRUE(Press("GroupItem_Bullet"));
    ASSERT_TRUE(Press("WeaponItem_Pistol"));
    EXPECT_EQ(WeaponBars(GroupType::Bullet), (std::vector<std::string>{"gunNormal", "gunClick"}));
}

}  // namespace
