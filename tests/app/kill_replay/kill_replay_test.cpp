// The game-over panel's replay: the session played again from its start in a world of its own,
// its frames compared with the live world's, and the live world's state after it.
#include "app/kill_replay.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/game_world.hpp"
#include "app/recorder.hpp"
#include "boss/boss_controller.hpp"
#include "core/event_manager/event_manager.hpp"
#include "engine/log/trace.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "engine/time/random.hpp"
#include "game/game_controller.hpp"
#include "vocab/game_events.hpp"

namespace fs = std::filesystem;

namespace {

// What a frame shows of the kill: the boss's hit points (the hits), its look, and where every body
// of the world is (the flight), as drawn.
struct Shot {
    double realTime = 0;
    int hp = 0;
    std::string look;
    std::vector<engine::Vector3> bodies;
    bool operator==(const Shot&) const = default;
};

Shot Take(engine::World& world) {
    Shot shot;
    shot.realTime = world.Clock().realTime;
    BossController& boss = *GameController::Instance()->bossController;
    shot.hp = boss.Hp;
    if (auto* look = boss.bossMesh->GetComponent<engine::Renderer>()) shot.look = look->GetMaterial()->name;
    for (engine::RigidBody* body : world.FindAll<engine::RigidBody>())
        shot.bodies.push_back(body->GetTransform().Position());
    return shot;
}

// Takes the live world's frames as they are drawn, as the replay's view is given its own.
class Filming final : public engine::WorldSystem {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::Renderer;
    void Draw(engine::World& world) override { shots.push_back(Take(world)); }
    std::vector<Shot> shots;
};

// The rifle held on the boss from 0.2 s to 10 s (its last hit at 8.7 s), and the replay pressed.
std::string Script(double replayAt) {
    const std::string down = "{\"t\":0.2,\"touch\":\"down\",\"id\":0,\"x\":0.5,\"y\":0.55}\n";
    const std::string up = "{\"t\":10,\"touch\":\"up\",\"id\":0,\"x\":0.5,\"y\":0.55}\n";
    const std::string press = "{\"t\":" + std::to_string(replayAt) + ",\"click\":\"ReplayButton\"}\n";
    return replayAt < 10 ? down + press + up : down + up + press;
}

class KillReplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "boss_arena_kill_XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        prefs.emplace(dir / "prefs.json");
        engine::PrefsStore::SetCurrent(&*prefs);
        options.headless = true;
        options.seed = 7;
    }
    void TearDown() override {
        live.reset();
        engine::Trace::SetSink({});
        engine::PrefsStore::SetCurrent(nullptr);
        fs::remove_all(dir);
    }
    // The game as the runner builds it, on `script`, from the first level.
    void Start(const std::string& script) {
        live.reset();
        prefs->RemoveAll();
        recorder = std::make_unique<app::Recorder>();
        std::istringstream in(script);
        live = std::make_unique<engine::World>();
        app::PrepareWorld(*live, options, app::ParseScript(in, "script"), {}, recorder.get());
        ASSERT_EQ(app::BuildGame(*live, options), "");
        kill = &live->AddSystem<app::KillReplay>(*live, options, *recorder);
        filming = &live->AddSystem<Filming>();
    }
    // Frames of the live game until the replay is asked for; false when it was not within `seconds`.
    bool PlayUntilAsked(double seconds) {
        for (int i = 0; i < seconds * 60; ++i) {
            live->Frame(1.0f / 60);
            if (kill->Asked()) return true;
        }
        return false;
    }

    fs::path dir;
    std::optional<engine::PrefsStore> prefs;
    app::Options options;
    std::unique_ptr<app::Recorder> recorder;  // the session's, for as long as its world
    std::unique_ptr<engine::World> live;
    app::KillReplay* kill = nullptr;
    Filming* filming = nullptr;
};

TEST_F(KillReplayTest, TheReplayShowsTheSameHitsLooksAndFlight) {
    Start(Script(13));
    ASSERT_TRUE(PlayUntilAsked(15));
    std::vector<Shot> replayed;
    kill->Play([&](engine::World& replay, float) {
        replayed.push_back(Take(replay));
        return true;
    });
    ASSERT_FALSE(replayed.empty());
    const std::vector<Shot>& shots = filming->shots;
    double killTime = 0;
    for (size_t i = 1; i < shots.size() && killTime == 0; ++i)
        if (shots[i].hp <= 0 && shots[i - 1].hp > 0) killTime = shots[i].realTime;
    ASSERT_GT(killTime, app::KillReplay::kBefore);
    EXPECT_NEAR(replayed.front().realTime, killTime - app::KillReplay::kBefore, 1.0 / 60);
    EXPECT_NEAR(replayed.back().realTime, killTime + app::KillReplay::kAfter, 1.0 / 60);

    // Frame by frame what the live game showed at the same moment of the session.
    size_t live = 0;
    int hits = 0;
    for (size_t i = 0; i < replayed.size(); ++i) {
        while (live < shots.size() && shots[live].realTime < replayed[i].realTime) ++live;
        ASSERT_LT(live, shots.size());
        ASSERT_EQ(replayed[i], shots[live]) << "frame at " << replayed[i].realTime << " s";
        hits += i > 0 && replayed[i].hp < replayed[i - 1].hp;
    }
    EXPECT_GE(hits, 10) << "the rifle's last shots land in the four seconds";
    EXPECT_EQ(replayed.back().hp, 0);
}

TEST_F(KillReplayTest, TheLiveGameIsLeftAsItWas) {
    Start(Script(13));
    std::vector<std::string> lines;
    engine::Trace::SetSink([&](const nlohmann::json& line) { lines.push_back(line.dump()); });
    ASSERT_TRUE(PlayUntilAsked(15));
    const size_t before = lines.size();
    const std::mt19937_64 numbers = engine::Random::State();
    GameController* controller = GameController::Instance();
    const fs::file_time_type saved = fs::last_write_time(dir / "prefs.json");
    // The replay's boss is hit and dies; the live game's listeners hear none of it.
    struct Hits {
        int heard = 0;
        void OnHit(const BossHitEvent&) { ++heard; }
        void OnKnockedOut(const BossKnockedOutEvent&) { ++heard; }
    } live;
    using Tallfern::Core::Runtime::EventManager::EventDelegate;
    using Tallfern::Core::Runtime::EventManager::EventManager;
    EventManager::Instance().AddListener(EventDelegate<BossHitEvent>::Bind<&Hits::OnHit>(&live));
    EventManager::Instance().AddListener(
        EventDelegate<BossKnockedOutEvent>::Bind<&Hits::OnKnockedOut>(&live));
    kill->Play({});
    EventManager::Instance().RemoveListener(EventDelegate<BossHitEvent>::Bind<&Hits::OnHit>(&live));
    EventManager::Instance().RemoveListener(
        EventDelegate<BossKnockedOutEvent>::Bind<&Hits::OnKnockedOut>(&live));
    EXPECT_EQ(live.heard, 0) << "the replay's hits and knockout stay in its world";

    EXPECT_EQ(lines.size(), before) << "no trace line from the replay: " << lines.back();
    EXPECT_TRUE(engine::Random::State() == numbers);
    EXPECT_EQ(&engine::PrefsStore::Current(), &*prefs);
    EXPECT_EQ(fs::last_write_time(dir / "prefs.json"), saved) << "nothing saved";
    EXPECT_EQ(GameController::Instance(), controller);
    EXPECT_FALSE(kill->Asked());
    engine::Log::Info("after");
    EXPECT_EQ(lines.size(), before + 1) << "the live trace goes on";
}

TEST_F(KillReplayTest, ThePressCountsOnlyOnThePanelAfterAKill) {
    const struct {
        double at;
        bool asked;
    } cases[] = {{1.0, false}, {9.5, false}, {13.0, true}};
    for (const auto& c : cases) {
        Start(Script(c.at));
        EXPECT_EQ(PlayUntilAsked(c.at + 0.5), c.asked) << "pressed at " << c.at << " s";
    }
}

}  // namespace
