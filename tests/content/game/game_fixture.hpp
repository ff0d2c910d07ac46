#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "boss/boss_controller.hpp"
#include "content/game_scene.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/log/trace.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "game/data_loader.hpp"
#include "game/game_manager.hpp"
#include "support/engine_fixture.hpp"
#include "ui/ui_main_manager.hpp"
#include "weapons/weapon_manager.hpp"

namespace game_test {

// The whole game, headless, on the real arena and the shipped data, in a portrait 540 x 960 screen,
// with its own preference file. Trace lines are kept for the checks.
class GameFixture : public testing_support::EngineFixture {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override {
        prefsFile = std::filesystem::temp_directory_path() /
                    ("boss_arena_game_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".json");
        std::filesystem::remove(prefsFile);
        engine::Trace::SetSink([this](const nlohmann::json& line) { trace.push_back(line); });
    }
    void TearDown() override {
        world.reset();
        engine::PrefsStore::SetCurrent(nullptr);
        prefs.reset();
        engine::Trace::SetSink({});
        std::filesystem::remove(prefsFile);
    }

    // Optionally with a saved level; the data may be changed before the scene is built.
    void Start(std::optional<int> savedLevel = std::nullopt) {
        // A fresh install each time, with the saved level if any.
        std::filesystem::remove(prefsFile);
        Restart(savedLevel);
    }

    // As Start, on the preference file the last run left.
    void Restart(std::optional<int> savedLevel = std::nullopt) {
        engine::PrefsStore::SetCurrent(nullptr);
        prefs.reset();
        prefs = std::make_unique<engine::PrefsStore>(prefsFile);
        if (savedLevel) prefs->Set("g_l", *savedLevel);
        engine::PrefsStore::SetCurrent(prefs.get());
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        World().GetOrAddSystem<engine::TouchInput>();
        if (mixer)
            World().AddSystem<engine::AudioSystem>(std::move(mixer));
        else
            World().AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        catalog = content::RegisterContent(World());
        const char* source = std::getenv("BOSS_ARENA_SOURCE");
        ASSERT_NE(source, nullptr);
        DataLoadResult loaded = LoadGameAssets(std::filesystem::path(source) / "assets" / "data", catalog);
        ASSERT_TRUE(loaded.assets) << loaded.error;
        assets = *loaded.assets;
        if (tune) tune(assets);
        scene = content::BuildGameScene(World(), catalog, assets);
    }

    // The level load takes two frames after the first.
    void StartAndLoad(std::optional<int> savedLevel = std::nullopt) {
        Start(savedLevel);
        Frames(4);
    }

    void Frames(int n) { RunFrames(n, kFrame); }
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }

    // x and y as fractions of the screen from the bottom left.
    void Touch(engine::TouchPhase phase, float x, float y, int finger = 0) {
        World().GetOrAddSystem<engine::TouchInput>().Inject(
            phase, finger, {x * engine::Screen::width, y * engine::Screen::height});
    }

    BossController& Boss() { return *scene.bossController; }
    WeaponManager& Weapons() { return *scene.weaponManager; }
    UIMainManager& Ui() { return *scene.uiMainManager; }
    GameManager& Manager() { return *scene.gameManager; }

    std::vector<nlohmann::json> Events(const std::string& kind) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : trace)
            if (line.value("event", "") == kind) out.push_back(line);
        return out;
    }
    std::vector<nlohmann::json> EventsOn(const std::string& kind, const std::string& obj) const {
        std::vector<nlohmann::json> out;
        for (const auto& line : Events(kind))
            if (line.value("obj", "") == obj) out.push_back(line);
        return out;
    }

    std::function<void(GameAssets&)> tune;
    // The mixer the next Start plays through; the null one when none.
    std::unique_ptr<engine::AudioMixer> mixer;
    std::filesystem::path prefsFile;
    std::unique_ptr<engine::PrefsStore> prefs;
    ContentCatalog catalog;
    GameAssets assets;
    content::GameScene scene;
    std::vector<nlohmann::json> trace;
};

}  // namespace game_test
