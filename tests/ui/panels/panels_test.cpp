/*
 * Drives the top, bottom and game over panels and their manager through small scenes, checking bar
 * sizes, show and hide animations, start-up selection and the level that continuing reaches. The
 * fixtures build on one another: a screen and canvas, then the manager with its panels, then the
 * game's managers over a preference file. Scenes are put together in the constructors, and the
 * panels' start-up waits for RunFrames, so a test can still add listeners, change fields or queue
 * pop-ups before the first frame.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "core/event_manager/event_manager.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/screen/screen.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/ui_element_registry.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "support/engine_fixture.hpp"
#include "ui/bottom_panel.hpp"
#include "ui/game_over_panel.hpp"
#include "ui/top_panel.hpp"
#include "ui/ui_main_manager.hpp"
#include "vocab/game_enums.hpp"
#include "vocab/game_events.hpp"

namespace {

namespace fs = std::filesystem;
using Tallfern::Core::Runtime::EventManager::EventDelegate;
using Tallfern::Core::Runtime::EventManager::EventManager;

// Hears the selection events while enabled, as the bar's buttons and the weapon manager do.
class SelectionListener : public engine::Component {
  public:
    // Both kinds of event go into one list as text, so the order between a group and a weapon
    // event can be checked too.
    std::vector<std::string> heard;

    void OnEnabled() override {
        EventManager::Instance().AddListener(
            EventDelegate<GroupItemClickEvent>::Bind<&SelectionListener::OnGroup>(this));
        EventManager::Instance().AddListener(
            EventDelegate<WeaponItemClickEvent>::Bind<&SelectionListener::OnWeapon>(this));
    }
    // Mirrors OnEnabled line for line. A subscription without its removal here would leave the
    // event manager a delegate to a listener that is disabled or gone.
    void OnDisabled() override {
        EventManager::Instance().RemoveListener(
            EventDelegate<GroupItemClickEvent>::Bind<&SelectionListener::OnGroup>(this));
        EventManager::Instance().RemoveListener(
            EventDelegate<WeaponItemClickEvent>::Bind<&SelectionListener::OnWeapon>(this));
    }

  private:
    void OnGroup(const GroupItemClickEvent& e) {
        heard.push_back("group " + std::string(EnumName(e.GroupType)));
    }
    void OnWeapon(const WeaponItemClickEvent& e) {
        heard.push_back("weapon " + std::string(EnumName(e.WeaponType)));
    }
};

// A portrait screen at the canvas's reference size, and one canvas to hang panels on.
class PanelTest : public testing_support::EngineFixture {
  protected:
    PanelTest() {
        // Static values shared with other tests, so the destructor puts back what the initialisers
        // of savedWidth and savedHeight stored before this body ran.
        engine::Screen::width = 1080;
        engine::Screen::height = 1920;
        canvas = &World().CreateObject("Canvas").AddComponent<engine::Canvas>();
    }
    ~PanelTest() override {
        engine::Screen::width = savedWidth;
        engine::Screen::height = savedHeight;
    }

    engine::RectTransform& MakeRect(const std::string& name, engine::Transform& parent,
                                    engine::Vector2 size) {
        engine::RectTransform& rect = engine::RectTransform::On(World().CreateObject(name, &parent));
        rect.SetSizeDelta(size);
        return rect;
    }
    // A panel as the scene has them: its animated element first, then the panel, which takes it.
    template <class Panel>
    Panel& MakePanel(const std::string& name) {
        engine::RectTransform& rect = MakeRect(name, canvas->GetTransform(), {600, 300});
        rect.Owner().AddComponent<engine::Image>();
        rect.Owner().AddComponent<engine::AnimatedElement>();
        return rect.Owner().AddComponent<Panel>();
    }
    TopPanel& MakeTopPanel() {
        TopPanel& top = MakePanel<TopPanel>("TopPanel");
        // At 10 by 10 the fill matches neither the full width of 396 nor the height of 52, so a
        // test can tell whether the panel has sized it yet.
        engine::RectTransform& fill = MakeRect("imgBossHp", top.GetTransform(), {10, 10});
        top.imgBossHp = fill.Owner().AddComponent<engine::Image>();
        return top;
    }
    static engine::Vector2 Size(const TopPanel& top) { return top.imgBossHp->GetRectTransform().SizeDelta(); }

    engine::Canvas* canvas = nullptr;

  private:
    int savedWidth = engine::Screen::width;
    int savedHeight = engine::Screen::height;
};

TEST_F(PanelTest, TheHealthBarIsTheRemainingShareOfItsFullWidth) {
    TopPanel& top = MakeTopPanel();
    RunFrames(1);
    top.SetInfo();
    struct Case {
        // A share of full health, where 1 is full, not a number out of 100.
        float percent;
        float width;
    };
    // No clamp: more than full health draws past the full width.
    for (const Case& c : {Case{1, 396}, Case{0.5f, 198}, Case{0, 0}, Case{1.25f, 495}, Case{0.25f, 99}}) {
        // The width is the share times 396, taken from the full bar and not from the last width:
        // after 0 leaves nothing, 1.25 still gives 495 and 0.25 gives 99. The height is 52
        // throughout, even at no health.
        top.SetHp(c.percent);
        EXPECT_FLOAT_EQ(Size(top).x, c.width) << c.percent;
        EXPECT_FLOAT_EQ(Size(top).y, 52) << c.percent;
        EXPECT_FLOAT_EQ(top.width, c.width) << c.percent;
        EXPECT_FLOAT_EQ(top.imgBossHp->GetRectTransform().GetRect().width, c.width) << "the rectangle itself";
    }
}

TEST_F(PanelTest, AHitBeforeTheFirstFillTakesTheStartUpHeight) {
    TopPanel& top = MakeTopPanel();
    // A value that would show if SetHp scaled this field: half of it is 125, whereas half of the
    // fixed full width is 198.
    top.width = 250;
    RunFrames(1);
    EXPECT_EQ(Size(top), engine::Vector2(10, 10)) << "start-up leaves the image alone";
    top.SetHp(0.5f);
    EXPECT_EQ(Size(top), engine::Vector2(198, 52)) << "the full width is fixed, not the width field";
}

TEST_F(PanelTest, EveryLevelStartsWithAFullBar) {
    TopPanel& top = MakeTopPanel();
    RunFrames(1);
    top.SetInfo();
    top.SetHp(0.3f);
    // Empties the bar, so the refill that follows cannot owe anything to the width left by the
    // last hit.
    top.SetHp(0);
    top.SetInfo();
    EXPECT_EQ(Size(top), engine::Vector2(396, 52));
    // SetInfo resizes the image but leaves the field alone, so after a refill the two differ until
    // the next hit. Code that wants the drawn width has to read the image.
    EXPECT_FLOAT_EQ(top.width, 0) << "the fill keeps the last width applied by a hit";
    top.SetHp(0.75f);
    EXPECT_EQ(Size(top), engine::Vector2(297, 52)) << "hits after the fill start from the full bar";
}

TEST_F(PanelTest, TheGameOverPanelComesInAnimated) {
    GameOverPanel& panel = MakePanel<GameOverPanel>("GameOverPanel");
    // Hidden at once, without an animation, so the one checked below can only come from SetInfo.
    panel.UiElement()->Hide(true);
    RunFrames(1);
    panel.SetInfo(true);
    EXPECT_TRUE(panel.IsVisible());
    EXPECT_TRUE(panel.UiElement()->IsAnimating()) << "not instantly";
    EXPECT_LT(panel.UiElement()->Alpha(), 0.5f);
    // RunUntil gives up after 60 frames and reports false, so an animation that does not end fails
    // the test instead of hanging it.
    EXPECT_TRUE(RunUntil([&] { return !panel.UiElement()->IsAnimating(); }, 60));
    EXPECT_FLOAT_EQ(panel.UiElement()->Alpha(), 1);
}

// Hide and CloseUIElement are one call under two names: each plays the same out-animation.
TEST_F(PanelTest, HideAndCloseUIElementPlayTheSameOutAnimation) {
    // One list of opacity values for each way of closing, sampled once a frame.
    std::vector<std::vector<float>> alphas;
    for (void (BaseUI::*close)() : {&BaseUI::Hide, &BaseUI::CloseUIElement}) {
        BottomPanel& panel = MakePanel<BottomPanel>("BottomPanel");
        int outStarts = 0;
        // The listener refers to a counter that is local to this turn of the loop; the panel that
        // holds it is destroyed at the end of the turn.
        panel.UiElement()->onOutAnimationsStart.AddListener([&] { ++outStarts; });
        RunFrames(1);
        ASSERT_TRUE(panel.IsVisible());
        (panel.*close)();
        // Visibility drops as soon as closing starts, while the element stays on screen until its
        // animation is over. The loop below therefore waits on IsOnScreen.
        EXPECT_FALSE(panel.IsVisible());
        EXPECT_EQ(outStarts, 1);
        std::vector<float>& seen = alphas.emplace_back();
        // The limit of 100 samples ends the loop even if the panel never leaves. The check for
        // being off screen after it then fails.
        while (panel.UiElement()->IsOnScreen() && seen.size() < 100) {
            seen.push_back(panel.UiElement()->Alpha());
            RunFrames(1);
        }
        EXPECT_GT(seen.size(), 3u) << "an animation, not a cut";
        EXPECT_FALSE(panel.UiElement()->IsOnScreen());
        // Gone at once, so the next turn starts with a fresh panel and the two recordings begin
        // from the same state.
        World().DestroyNow(panel.Owner());
    }
    // The floats must match exactly and in number, frame for frame, so both calls have to run the
    // same animation over the same time steps.
    EXPECT_EQ(alphas[0], alphas[1]);
}

TEST_F(PanelTest, WaitToShowWaitsEvenForNoTime) {
    TopPanel& panel = MakePanel<TopPanel>("TopPanel");
    panel.UiElement()->Hide(true);
    // Calling WaitToShow only makes the routine. Its body runs once it is handed to StartRoutine,
    // so three frames pass here without effect.
    engine::Routine unstarted = panel.WaitToShow(0);
    RunFrames(3);
    EXPECT_FALSE(panel.IsVisible()) << "it does not start itself";

    panel.StartRoutine(panel.WaitToShow(0));
    EXPECT_FALSE(panel.IsVisible()) << "the first step ends on the wait";
    // A wait of zero still gives up the current step, so the panel appears within the next two
    // frames and not inside StartRoutine.
    EXPECT_TRUE(RunUntil([&] { return panel.IsVisible(); }, 2));
    EXPECT_TRUE(panel.UiElement()->IsAnimating()) << "shown with its in-animation";
}

// The manager, its three panels and a backdrop, as the canvas holds them.
class UIMainManagerTest : public PanelTest {
  protected:
    UIMainManagerTest() {
        engine::RectTransform& backdrop =
            MakeRect("Background", World().CreateObject("Elsewhere").GetTransform(), {50, 50});
        background = &backdrop.Owner().AddComponent<engine::AnimatedElement>();
        top = &MakeTopPanel();
        bottom = &MakePanel<BottomPanel>("BottomPanel");
        gameOver = &MakePanel<GameOverPanel>("GameOverPanel");
        // The references are filled in after the component is added. That is early enough, because
        // nothing uses them until the first frame.
        manager = &canvas->Owner().AddComponent<UIMainManager>();
        manager->SetBackground(*background);
        manager->topPanel = *top;
        manager->bottomPanel = *bottom;
        manager->gameOverPanel = *gameOver;
    }

    engine::AnimatedElement* background = nullptr;
    TopPanel* top = nullptr;
    BottomPanel* bottom = nullptr;
    GameOverPanel* gameOver = nullptr;
    UIMainManager* manager = nullptr;
};

TEST_F(UIMainManagerTest, StartUpSelectsTheBulletGroupThenTheRifle) {
    // Made after the manager: it subscribes when enabled, before any first frame runs.
    SelectionListener& listener = World().CreateObject("Listener").AddComponent<SelectionListener>();
    EXPECT_TRUE(listener.heard.empty()) << "nothing is raised while the scene is made";
    RunFrames(1);
    // The group has to come before the weapon, as the list is compared in order.
    EXPECT_EQ(listener.heard, (std::vector<std::string>{"group Bullet", "weapon Ak"}));
    // Further frames would reveal a selection that repeats on each update.
    RunFrames(5);
    EXPECT_EQ(listener.heard.size(), 2u) << "once";
    EXPECT_EQ(UIMainManager::Instance(), manager);
}

TEST_F(UIMainManagerTest, StartUpHandsTheBackdropToTheRegistry) {
    // Queued before the first frame, so that the empty queue afterwards shows start-up clearing
    // what an earlier scene might have left.
    manager->QueuePopup.push(gameOver->UiElement());
    RunFrames(1);
    EXPECT_TRUE(manager->QueuePopup.empty());
    EXPECT_EQ(background->GetTransform().Parent(), &canvas->GetTransform()) << "put under the canvas";
    EXPECT_FALSE(background->IsOnScreen()) << "waiting for a pop-up";
    // The backdrop was 50 high and now matches the canvas, 1920 on this screen.
    EXPECT_FLOAT_EQ(background->Owner().GetComponent<engine::RectTransform>()->GetRect().height, 1920);
    EXPECT_TRUE(top->IsVisible());
    EXPECT_TRUE(bottom->IsVisible());
}

fs::path MakeTempDir() {
    // mkdtemp writes the unique ending over the six X characters in place, so the path must be a
    // writable string. Separate folders keep test runs from sharing a file.
    std::string pattern = (fs::temp_directory_path() / "panels_test_XXXXXX").string();
    // A null result means that no folder was made. The exception stops the fixture before a store
    // is opened on a path that does not exist.
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

// The level flow behind the continue button: the game's managers over a store in a temporary folder.
// There is no boss here, so each level load stops at its first step; the level number and the
// panel are what the button changes.
class ContinueTest : public UIMainManagerTest {
  protected:
    ContinueTest() : dir(MakeTempDir()), prefs(dir / "prefs.json") {
        engine::PrefsStore::SetCurrent(&prefs);
        // Stored before the game's managers are created, so the saved level is there whenever they
        // read it.
        prefs.Set("g_l", 4);
        World().CreateObject("GameManager").AddComponent<GameManager>();
        World().CreateObject("GameController").AddComponent<GameController>();
    }
    ~ContinueTest() override {
        // Detached while the store still exists, since the members are destroyed only after this
        // body. The engine fixture's teardown then finds no dangling pointer.
        engine::PrefsStore::SetCurrent(nullptr);
        std::error_code ec;
        // The overload with an error code reports failure without throwing, which matters in a
        // destructor, where an exception would end the program.
        fs::remove_all(dir, ec);
    }
    // Reads the profile in memory, not the store, so a test of the file has to open the file
    // itself.
    static int Level() { return GameManager::Instance()->PlayerProfile->GameLevel; }

    // Must stay declared before `prefs`. Members are initialised in this order, and the store's
    // path is built from the folder.
    fs::path dir;
    engine::PrefsStore prefs;
};

TEST_F(ContinueTest, ContinueAdvancesTheLevelBeforeThePanelStartsHiding) {
    RunFrames(1);
    gameOver->SetInfo(true);
    RunFrames(30);
    std::vector<int> levelWhenHiding;
    // Takes down the level at the moment hiding begins. A 5 shows that the level was advanced
    // first; the other order would record 4.
    gameOver->UiElement()->onOutAnimationsStart.AddListener([&] { levelWhenHiding.push_back(Level()); });
    ASSERT_EQ(Level(), 4);

    gameOver->OnContinue();
    EXPECT_EQ(levelWhenHiding, std::vector<int>{5});
    EXPECT_FALSE(gameOver->IsVisible());
    EXPECT_TRUE(gameOver->UiElement()->IsAnimating()) << "hidden with its out-animation";

    // The listener is still attached, so the second round adds its own entry after the first.
    gameOver->SetInfo(true);
    RunFrames(30);
    gameOver->OnContinue();
    EXPECT_EQ(levelWhenHiding, (std::vector<int>{5, 6})) << "each press advances one level";
}

// A crash or a kill after Continue keeps the level it reached.
TEST_F(ContinueTest, ContinueWritesTheReachedLevelToTheFile) {
    RunFrames(1);
    gameOver->SetInfo(true);
    RunFrames(30);
    gameOver->OnContinue();
    // A second store opened on the same path sees what was written to disk, not what the first
    // holds in memory. The fallback of -1 tells a missing key from a saved level.
    EXPECT_EQ(engine::PrefsStore(dir / "prefs.json").Get("g_l", -1), 5);
}

}  // namespace
