#include "content/hud.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <vector>

#include "engine/log/trace.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "engine/ui/animated_element.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "support/engine_fixture.hpp"
#include "ui/bottom_panel.hpp"
#include "ui/game_over_panel.hpp"
#include "ui/top_panel.hpp"
#include "ui/ui_main_manager.hpp"

namespace {

namespace fs = std::filesystem;
using content::Hud;
using engine::Vector2;

fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "hud_test_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

// The interface on the game's default window, with the game's managers over a store in a
// temporary folder and the trace kept. No arena: a level load stops at its first step, and the
// level number shows that the continue button started one.
class HudTest : public testing_support::EngineFixture {
  protected:
    HudTest() : dir(MakeTempDir()), prefs(dir / "prefs.json") {
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::PrefsStore::SetCurrent(&prefs);
        engine::Trace::SetSink([this](const nlohmann::json& line) { trace.push_back(line); });
        World().CreateObject("GameManager").AddComponent<GameManager>();
        World().CreateObject("GameController").AddComponent<GameController>();
        hud = content::BuildHud(World());
    }
    ~HudTest() override {
        engine::Trace::SetSink({});
        engine::PrefsStore::SetCurrent(nullptr);
        engine::Screen::width = savedWidth;
        engine::Screen::height = savedHeight;
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    engine::SceneObject& Named(const char* name) {
        engine::SceneObject* object = World().FindByName(name);
        if (!object) throw std::runtime_error(std::string("no object ") + name);
        return *object;
    }
    static Vector2 Centre(const engine::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
    }
    static int Level() { return GameManager::Instance()->PlayerProfile->GameLevel; }
    std::vector<std::string> Events(const char* kind, const char* object) const {
        std::vector<std::string> out;
        for (const auto& line : trace)
            if (line["event"] == kind && line["obj"] == object) out.push_back(line.dump());
        return out;
    }

    fs::path dir;
    engine::PrefsStore prefs;
    std::vector<nlohmann::json> trace;
    Hud hud;

  private:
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
    EXPECT_EQ(hud.uiMainManager->topPanel, hud.topPanel);
    EXPECT_EQ(hud.uiMainManager->bottomPanel, hud.bottomPanel);
    EXPECT_EQ(hud.uiMainManager->gameOverPanel, hud.gameOverPanel);
    EXPECT_EQ(hud.topPanel->imgBossHp, hud.imgBossHp);
    ASSERT_TRUE(hud.gameOverPanel->banner);
    for (BaseUI* panel : std::vector<BaseUI*>{&*hud.topPanel, &*hud.gameOverPanel, &*hud.bottomPanel})
        EXPECT_EQ(panel->UiElement(), panel->Owner().GetComponent<engine::AnimatedElement>())
            << panel->Owner().Name();
}

TEST_F(HudTest, LaysOutAPortraitScreenInReferenceUnits) {
    RunFrames(1);
    EXPECT_FLOAT_EQ(hud.canvas->ScaleFactor(), 0.5f) << "the default window is half the reference";
    const engine::Rect screen = engine::RectTransform::On(hud.canvas->Owner()).GetRect();
    EXPECT_FLOAT_EQ(screen.width, 1080);
    EXPECT_FLOAT_EQ(screen.height, 1920);

    const auto bar = hud.imgBossHp->GetRectTransform().GetWorldCorners();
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
    hud.topPanel->SetInfo();
    const auto full = hud.imgBossHp->GetRectTransform().GetWorldCorners();
    hud.topPanel->SetHp(0.5f);
    const auto half = hud.imgBossHp->GetRectTransform().GetWorldCorners();
    EXPECT_FLOAT_EQ(half[0].x, full[0].x) << "the left end stays";
    EXPECT_NEAR(half[2].x, full[0].x + (full[2].x - full[0].x) / 2, 1e-3f);
    EXPECT_FLOAT_EQ(half[0].y, full[0].y);
    EXPECT_FLOAT_EQ(half[2].y, full[2].y);
}

TEST_F(HudTest, TheBarsSizesAreTraced) {
    RunFrames(1);
    trace.clear();
    hud.topPanel->SetHp(0.5f);
    hud.topPanel->SetHp(0);
    hud.topPanel->SetInfo();
    std::vector<std::vector<float>> sizes;
    for (const auto& line : trace)
        if (line["event"] == "ui" && line["obj"] == "imgBossHp")
            sizes.push_back(line["size"].get<std::vector<float>>());
    EXPECT_EQ(sizes, (std::vector<std::vector<float>>{{198, 52}, {0, 52}, {396, 52}}));
}

TEST_F(HudTest, TheGameOverPanelStartsOffScreenAndDoesNotTakeTouches) {
    RunFrames(1);
    engine::AnimatedElement& element = *hud.gameOverPanel->UiElement();
    EXPECT_FALSE(element.IsVisible());
    EXPECT_FALSE(element.IsOnScreen()) << "hidden at once, not on its way out";
    EXPECT_TRUE(hud.topPanel->IsVisible());
    EXPECT_TRUE(hud.bottomPanel->IsVisible());
    const int level = Level();
    EXPECT_FALSE(engine::EventSystem::Of(World()).Click("ContinueButton"));
    EXPECT_EQ(Level(), level);
}

TEST_F(HudTest, ContinueButtonStartsTheNextLevelAndHidesThePanel) {
    RunFrames(1);
    const int level = Level();
    hud.gameOverPanel->SetInfo(true);
    RunFrames(30);
    trace.clear();
    ASSERT_TRUE(engine::EventSystem::Of(World()).Click("ContinueButton"));
    EXPECT_EQ(Level(), level + 1);
    EXPECT_FALSE(hud.gameOverPanel->IsVisible());
    EXPECT_TRUE(hud.gameOverPanel->UiElement()->IsAnimating());
    EXPECT_EQ(Events("hide", "GameOverPanel").size(), 1u);
    RunFrames(30);
    EXPECT_FALSE(engine::EventSystem::Of(World()).Click("ContinueButton")) << "gone with the panel";
    EXPECT_EQ(Level(), level + 1);
}

TEST_F(HudTest, TouchesOnTheBottomStripBelongToTheUi) {
    RunFrames(1);
    engine::EventSystem& events = engine::EventSystem::Of(World());
    EXPECT_TRUE(events.IsPointerOverUi({20, 10})) << "the strip's corner, away from any button";
    EXPECT_TRUE(events.IsPointerOverUi({270, Hud::kBottomPanelHeight * 0.5f - 2}));
    EXPECT_FALSE(events.IsPointerOverUi({270, 480})) << "the arena";
    EXPECT_FALSE(events.IsPointerOverUi(Centre(hud.imgBossHp->GetRectTransform())))
        << "the health bar is a picture";
    EXPECT_FALSE(events.IsPointerOverUi(Centre(engine::RectTransform::On(Named("ContinueButton")))))
        << "the hidden panel";
}

}  // namespace
