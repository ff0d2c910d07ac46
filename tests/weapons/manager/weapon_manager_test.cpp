/*
 * Runs the weapon manager in a small world of three weapons, a boss, a level and the controllers
 * they reach. Selections arrive as WeaponItemClickEvent on the event bus, while finger presses and
 * releases are calls on the weapon itself. A counting weapon shows how long its attack routine
 * lives, and a trace sink records the animator triggers as "object:trigger". Frames last 0.02 s,
 * so the shot counts follow from the number of frames run.
 */
#include "weapons/weapon_manager.hpp"
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include <vector>
#include "boss/boss_controller.hpp"
#include "boss/level_controller.hpp"
#include "core/event_manager/event_manager.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/log/trace.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "game/input_controller.hpp"
#include "sound/sound_controller.hpp"
#include "support/engine_fixture.hpp"
#include "vocab/game_events.hpp"

namespace {

using engine::Vector3;
using Tallfern::Core::Runtime::EventManager::EventManager;

// Counts its shots: one at once, then one every 0.1 s until killed.
class CountingWeapon : public Weapon {
  public:
    int shots = 0;
    void OnAttack() override { StartAttack(); }
    // The loop has no exit of its own, so the shots stop only when the job that runs it is killed.
    // The count goes up before the wait, which is why a press that lasts under 0.1 s still gives
    // one shot.
    engine::Routine IeAttack() override {
        for (;;) {
            ++shots;
            co_await engine::WaitForSeconds{0.1f};
        }
    }
};

class WeaponManagerTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // The sink captures this fixture, so TearDown has to replace it before the triggers vector
        // is destroyed.
        engine::Trace::SetSink([this](const nlohmann::json& line) {
            if (line["event"] == "trigger") triggers.push_back(line["obj"].get<std::string>() + ":" +
                                                              line["trigger"].get<std::string>());
        });
        engine::SceneObject& hub = World().CreateObject("GameController");
        auto& manager = hub.AddComponent<GameManager>();
        manager.gameData = std::make_shared<GameData>();
        // The order here has to match the order of the weapons built below, since data is matched
        // to weapons by position. The damages come out as 10, 20 and 30, which lets a test tell
        // which data a weapon got.
        for (WeaponType type : {WeaponType::Ak, WeaponType::Fire, WeaponType::Pistol}) {
            auto data = std::make_shared<WeaponData>();
            data->weaponType = type;
            data->damage = static_cast<int>(type) * 10;
            manager.gameData->weaponDatas.push_back(data);
        }
        auto& level = hub.AddComponent<LevelController>();
        level.posStart = World().CreateObject("posStart");
        // An odd position that no weapon starts from, so a weapon found here must have been placed
        // by a selection.
        level.posStart->GetTransform().SetPosition({0.5f, 1.2f, -3.5f});
        auto& controller = hub.AddComponent<GameController>();
        controller.levelController = level;
        // What a weapon let go of while it fires stops with it: the boss's smoke and the effects sound.
        controller.inputController = hub.AddComponent<InputController>();
        auto& boss = World().CreateObject("Boss").AddComponent<BossController>();
        boss.bossSmoke = World().CreateObject("bossSmoke");
        boss.fxLightingDot = World().CreateObject("fxLightingDot");
        controller.bossController = boss;
        engine::PrefsStore::SetCurrent(&prefs);
        auto& sound = World().CreateObject("SoundController").AddComponent<SoundController>();
        sound.soundSource = sound.Owner().AddComponent<engine::AudioSource>();

        engine::SceneObject& root = World().CreateObject("Weapons");
        weapons = &root.AddComponent<WeaponManager>();
        controller.weaponManager = *weapons;
        // These object names are also what the recorded triggers begin with, as in "Ak:ShotAk".
        for (const char* name : {"Ak", "Fire", "Pistol"}) {
            engine::SceneObject& o = World().CreateObject(name, &root.GetTransform());
            auto& w = o.AddComponent<CountingWeapon>();
            w.animator = o.AddComponent<engine::Animator>();
            w.animator->SetGraph(Graph());
            weapons->weapons.emplace_back(w);
        }
        // Nothing above assigns weaponData, yet the first test reads it at once, so the tests
        // depend on this frame having run.
        RunFrames(1);
    }
    void TearDown() override {
        engine::Trace::SetSink({});
        // The world is ended by hand while prefs is still alive and current. It belongs to the
        // base fixture, so left alone it would outlive the members of this class.
        world.reset();
        engine::PrefsStore::SetCurrent(nullptr);
        std::filesystem::remove(prefsFile);
    }

    // The graph needs states that the weapon's triggers can reach, but no visible motion: both
    // states share one clip, whose only track names a bone the weapons here do not have. The
    // transitions start from any state, so a trigger works whatever is playing.
    static std::shared_ptr<const engine::PoseGraph> Graph() {
        auto clip = std::make_shared<engine::PoseClip>();
        clip->tracks.push_back({"NoSuchBone", {{0, {0, 0, 0}}, {1, {0, 0, 0}}}, {}, {}});
        auto graph = std::make_shared<engine::PoseGraph>();
        graph->AddState("Idle", clip).AddState("Shot", clip);
        graph->AddAnyStateTransition("ShotAk", "Shot").AddAnyStateTransition("Idle", "Idle");
        return graph;
    }
    // The cast holds because SetUp adds nothing but CountingWeapon. The index is one below the
    // WeaponType number: 0 is Ak, 1 is Fire and 2 is Pistol.
    CountingWeapon& At(int i) { return static_cast<CountingWeapon&>(*weapons->weapons[i]); }
    void Select(WeaponType type) {
        WeaponItemClickEvent e;
        e.WeaponType = type;
        EventManager::Instance().Raise(e);
    }

    // Has to stay above prefs, because members are initialised in the order of their declaration
    // and prefs is built from this path.
    std::filesystem::path prefsFile = std::filesystem::temp_directory_path() /
                                      ("boss_arena_weapons_" + std::to_string(::getpid()) + ".json");
    engine::PrefsStore prefs{prefsFile};
    WeaponManager* weapons = nullptr;
    std::vector<std::string> triggers;
};

TEST_F(WeaponManagerTest, DataIsBoundByPositionAndASelectionPlacesTheWeapon) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(At(i).weaponData->damage, (i + 1) * 10);
    Select(WeaponType::Fire);
    EXPECT_EQ(weapons->weapon.Get(), &At(1));
    EXPECT_FALSE(At(0).Owner().ActiveSelf());
    EXPECT_TRUE(At(1).Owner().ActiveSelf());
    EXPECT_FALSE(At(2).Owner().ActiveSelf());
    EXPECT_EQ(At(1).GetTransform().Position(), Vector3(0.5f, 1.2f, -3.5f));
}

TEST_F(WeaponManagerTest, TheFingerMovesTheWeaponInXAndYOnly) {
    Select(WeaponType::Ak);
    // The weapon gets a depth of its own first, so that the 9 passed below would show if it were
    // taken over.
    At(0).GetTransform().SetPosition({0, 0, -2});
    weapons->SetWeaponPosition({3, 4, 9});
    EXPECT_EQ(At(0).GetTransform().Position(), Vector3(3, 4, -2));
}

TEST_F(WeaponManagerTest, OnePressStartsOneAttackAndTheFingerUpEndsIt) {
    Select(WeaponType::Ak);
    // Drops whatever the selection itself recorded, so that only the triggers of the attack are
    // compared.
    triggers.clear();
    // OnAttack is called nine times, but only the first call may start a job and send ShotAk; a
    // restart on each frame would fire nine shots instead of two.
    for (int i = 0; i < 9; ++i) {  // a finger update every frame
        At(0).OnAttack();
        RunFrames(1);
    }
    EXPECT_EQ(triggers, (std::vector<std::string>{"Ak:ShotAk"}));
    EXPECT_EQ(At(0).weaponState, WeaponState::Fire);
    const int shots = At(0).shots;
    EXPECT_EQ(shots, 2) << "at once and after 0.1 s of the 0.18 s held";

    At(0).SetFingerUp();
    // These 0.4 s would bring four more shots if the job were still alive.
    RunFrames(20);
    EXPECT_EQ(At(0).shots, shots);
    EXPECT_EQ(At(0).weaponState, WeaponState::Normal);
    EXPECT_EQ(triggers.back(), "Ak:Idle");
}

TEST_F(WeaponManagerTest, AFingerUpWithoutAnAttackOnlyIdles) {
    Select(WeaponType::Pistol);
    triggers.clear();
    At(2).SetFingerUp();
    EXPECT_EQ(triggers, (std::vector<std::string>{"Pistol:Idle"}));
    EXPECT_EQ(At(2).weaponState, WeaponState::Normal);
    // No job was ever started, so the handle is still empty and the finger up must cope with that.
    EXPECT_FALSE(At(2).jobAttack);
}

TEST_F(WeaponManagerTest, AWeaponWithoutAnAnimatorStillAttacksAndStops) {
    Select(WeaponType::Ak);
    // Without an animator no trigger can be sent, but the routine runs as before: 0.12 s held
    // gives the shots at 0 and 0.1 s, and the third, due at 0.2 s, is cut off by the finger up.
    At(0).animator = nullptr;
    triggers.clear();
    At(0).OnAttack();
    RunFrames(6);
    At(0).SetFingerUp();
    RunFrames(6);
    EXPECT_EQ(At(0).shots, 2);
    EXPECT_TRUE(triggers.empty());
}

// A second finger on the bar while the first fires: the old weapon would never get its finger up.
TEST_F(WeaponManagerTest, ASelectionWhileFiringStopsTheOldWeapon) {
    Select(WeaponType::Ak);
    At(0).OnAttack();
    // After 0.06 s one shot is out and the next is pending, so the selection has to kill a job
    // that is in the middle of its wait.
    RunFrames(3);
    Select(WeaponType::Pistol);
    EXPECT_EQ(At(0).weaponState, WeaponState::Normal);
    const int shots = At(0).shots;
    RunFrames(30);
    EXPECT_EQ(At(0).shots, shots) << "the old weapon's attack job is dead";
    EXPECT_EQ(weapons->weapon.Get(), &At(2));
}

// The bar's buttons all handle the press again; the weapon that fires goes on as if nothing happened.
TEST_F(WeaponManagerTest, ChoosingTheHeldWeaponAgainWhileItFiresLeavesItsAttackAlone) {
    Select(WeaponType::Ak);
    At(0).OnAttack();
    RunFrames(3);
    // A copy of the handle is kept because the count alone does not settle it: a restart at 0.06 s
    // would also reach three shots by 0.2 s, at 0, 0.06 and 0.16 s. A restart would end this job.
    const engine::Job job = At(0).jobAttack;
    // Differs from the start position, so being placed there a second time would be noticed.
    const Vector3 underTheFinger{2, 3, -2};
    At(0).GetTransform().SetPosition(underTheFinger);
    triggers.clear();
    Select(WeaponType::Ak);
    RunFrames(7);  // 0.2 s held in all
    EXPECT_EQ(At(0).weaponState, WeaponState::Fire);
    EXPECT_TRUE(job.IsRunning()) << "the same job runs on";
    EXPECT_EQ(At(0).shots, 3) << "at once, after 0.1 s and after 0.2 s: no gap";
    EXPECT_TRUE(triggers.empty()) << "no Idle, no second ShotAk";
    EXPECT_EQ(At(0).GetTransform().Position(), underTheFinger);
}

}  // namespace
