/*
 * Builds a small world around one boss for each test, drives the boss and reads back what it did.
 * SetUp lays down data, services, hub and boss in that order, since the services use the data and
 * the boss fills in the hub's level, then runs a frame so the components start up. Tests act
 * through helpers such as StartLevel, Hit and RunFor, and judge the result from the objects or
 * from the trace, a growing list of JSON lines that the query helpers filter from a mark onward.
 * TearDown takes the world apart before the trace sink and the preferences store.
 */
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "boss/boss_controller.hpp"
#include "boss/charactor_ragdoll.hpp"
#include "boss/level_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/log/trace.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/animated_element.hpp"
#include "engine/ui/image.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "support/engine_fixture.hpp"
#include "ui/game_over_panel.hpp"
#include "ui/top_panel.hpp"
#include "ui/ui_main_manager.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_data.hpp"
#include "weapons/weapon.hpp"
#include "weapons/weapon_manager.hpp"

namespace boss_controller_test {

namespace fs = std::filesystem;

inline fs::path MakeTempDir() {
    // mkdtemp overwrites the six X's in place, so the template has to be a writable string; after
    // the call it holds the name of the directory just created. A failure throws with errno as the
    // code.
    std::string pattern = (fs::temp_directory_path() / "boss_controller_test_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::system_error(errno, std::generic_category(), "mkdtemp");
    return pattern;
}

// What the boss reaches: the arena hub with its level anchors and the held weapon, the game data
// with the boss's looks and lines, the sound controller made from its template, the health bar and
// the game-over panel (hidden); and a small boss: a root "Boss" with its main capsule, body,
// animator, ragdoll switch and controller, a two-bone skeleton, the skinned body (skin slot and an
// eye slot), the x-ray look, the bubble and the effect objects. Every trace line is kept.
class BossControllerTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // The sink goes in first so that lines traced while the world is being built are kept too.
        // It captures this, so it must be removed before the fixture goes away.
        engine::Trace::SetSink([this](const nlohmann::json& line) { trace.push_back(line); });
        prefs = std::make_unique<engine::PrefsStore>(dir / "prefs.json");
        // The store is registered by raw pointer while the fixture keeps ownership, which is why
        // TearDown clears the pointer before freeing the store.
        engine::PrefsStore::SetCurrent(prefs.get());
        BuildData();
        BuildServices();
        BuildHub();
        BuildBoss();
        // This frame lets the components start, so a test body begins with a boss that has already
        // hidden its effects and found its ragdoll switch.
        RunFrames(1);
    }
    void TearDown() override {
        // An exception inside the boss's calls or jobs is logged, not thrown: none may have happened.
        EXPECT_EQ(log.Count(engine::LogLevel::Error), 0)
            << testing::PrintToString(log.Messages(engine::LogLevel::Error));
        // The world goes first, while the sink and the store still exist for its objects to use
        // during destruction.
        world.reset();
        engine::Trace::SetSink({});
        engine::PrefsStore::SetCurrent(nullptr);
        prefs.reset();
        std::error_code ec;
        // The error_code overload keeps a failed delete from throwing out of TearDown.
        fs::remove_all(dir, ec);
    }

    void BuildData() {
        config = std::make_shared<GameConfig>();
        using Slot = std::pair<std::shared_ptr<engine::Material>*, const char*>;
        // Each pair holds the address of a config field, so the loop fills the field itself and
        // not a copy. The material names equal the field names, and those are the strings tests
        // expect from Skin and SkinChanges.
        for (const auto& [field, name] :
             {Slot{&config->bossNormal, "bossNormal"}, Slot{&config->bossAngry, "bossAngry"},
              Slot{&config->bossChay, "bossChay"}, Slot{&config->boss25, "boss25"},
              Slot{&config->boss50, "boss50"}, Slot{&config->boss75, "boss75"},
              Slot{&config->bossDie, "bossDie"}})
            *field = engine::Material::Lit(name, engine::Color::White());
        config->DisalogBoos = {"Who goes there?", "You again!"};
        // Counted from zero, so 1 picks "You again!", the line SetDialog is expected to show.
        config->DialogIndex = 1;
        config->DisalogBoos2 = {"Is that all?", "Tickles!", "Try harder."};
        config->timeShowDialog = 2.0f;
        config->IsShowDialogBox = true;
        data = std::make_shared<GameData>();
        // The game data shares the fixture's GameConfig object, so a test that writes to config
        // later also changes what the GameManager holds.
        data->gameConfig = config;
    }

    void BuildServices() {
        GameManager& manager = World().CreateObject("GameManager").AddComponent<GameManager>();
        manager.gameData = data;

        auto effects = std::make_shared<SoundData>();
        // BossLa is the clip name that Cries counts. The second SoundData passed to the template
        // stays empty.
        effects->soundCollection = {{SoundType::BossLa, Clip("BossLa")}, {SoundType::Ak, Clip("Ak")}};
        RegisterSoundControllerTemplate(World(), effects, std::make_shared<SoundData>());
        World().Instantiate(*World().LoadTemplate("SoundController"));

        engine::SceneObject& canvas = World().CreateObject("Canvas");
        ui = &canvas.AddComponent<UIMainManager>();
        // Its start-up builds the weapon bar, which these tests do not have.
        ui->SetEnabled(false);
        engine::SceneObject& top = World().CreateObject("TopPanel", &canvas.GetTransform());
        top.AddComponent<engine::AnimatedElement>();
        topPanel = &top.AddComponent<TopPanel>();
        engine::SceneObject& bar = World().CreateObject("imgBossHp", &top.GetTransform());
        topPanel->imgBossHp = bar.AddComponent<engine::Image>();
        engine::SceneObject& over = World().CreateObject("GameOverPanel", &canvas.GetTransform());
        // Hidden from the start, so a "show" line for this panel has to come from something that
        // happens during the test.
        over.AddComponent<engine::AnimatedElement>().Hide(true);
        gameOverPanel = &over.AddComponent<GameOverPanel>();
        ui->topPanel = topPanel;
        ui->gameOverPanel = gameOverPanel;
    }

    void BuildHub() {
        engine::SceneObject& hub = World().CreateObject("GameController");
        controller = &hub.AddComponent<GameController>();
        // The tests set each level up themselves, with the hit points they need.
        controller->SetEnabled(false);
        level = &hub.AddComponent<LevelController>();
        weapons = &hub.AddComponent<WeaponManager>();
        controller->levelController = level;
        controller->weaponManager = weapons;
        posStartBoss = &World().CreateObject("posStartBoss").GetTransform();
        // Differs from the boss's first position of (-1, 0, 0), so a test can tell that Reset
        // moved the body here.
        posStartBoss->SetPosition({0.5f, 0.25f, 2});
        level->posStartBoss = posStartBoss;
        level->followBossTrans = World().CreateObject("followBossTrans").GetTransform();

        engine::SceneObject& held = World().CreateObject("Weapon");
        weapon = &held.AddComponent<Weapon>();
        // Hold rewrites the type inside this same WeaponData, so the weapon object stays the same
        // when a test changes what is in the hand.
        weapon->weaponData = std::make_shared<WeaponData>(WeaponData{10, 0.1f, WeaponType::Ak});
        weapons->weapon = weapon;
    }

    void BuildBoss() {
        root = &World().CreateObject("Boss");
        root->GetTransform().SetPosition({-1, 0, 0});
        root->AddComponent<engine::CapsuleCollider>(0.5f, 2.0f, engine::CapsuleCollider::Axis::Y,
                                                    engine::Vector3(0, 1, 0));
        root->AddComponent<engine::RigidBody>(10.0f).SetKinematic(true);
        animator = &root->AddComponent<engine::Animator>();
        animator->SetGraph(TalkAndIdle());

        engine::SceneObject& skeleton = World().CreateObject("Skeleton", &root->GetTransform());
        // The pelvis has to exist before the head, which uses it both as parent and as joint
        // partner. The head ends up 1 + 0.6 = 1.6 above the root.
        pelvis = &Bone("Pelvis", skeleton.GetTransform(), {0, 1, 0}, nullptr);
        head = &Bone("Head", pelvis->GetTransform(), {0, 0.6f, 0}, pelvis);
        level->bossBoxMiddle = World().CreateObject("bossBoxMiddle", &pelvis->GetTransform()).GetTransform();
        ragdoll = &skeleton.AddComponent<CharactorRagdoll>();

        bossMesh = &Child("bossMesh");
        // Slot 0 is the skin and slot 1 the shared eyes material. The name "bossPainted" matches
        // none of the looks in the config, so the first look the boss puts on is recognisable.
        bossMesh->AddComponent<engine::SkinnedMeshRenderer>().SetMaterials(
            {engine::Material::Lit("bossPainted", engine::Color::White()), eyes});
        skeletonMesh = &Child("skeletonMesh");
        skeletonMesh->AddComponent<engine::SkinnedMeshRenderer>().SetMaterials(
            {engine::Material::Lit("skeleton", engine::Color::White())});
        // Starts in the opposite state to bossMesh; SetActiveLighting swaps the two.
        skeletonMesh->SetActive(false);
        textBoss = &Child("textBoss");
        txtDialog =
            &World().CreateObject("txtDialog", &textBoss->GetTransform()).AddComponent<engine::TextMesh>();
        // This text is in neither dialog list, so a test that still reads it knows that no line
        // was set.
        txtDialog->SetText("Hello!");

        toggle = &root->AddComponent<RagdollToggle>();
        toggle->Animator = animator;
        // ragdollToggle is left unassigned below because the boss finds the switch on its own
        // object; the first damage test checks this.
        boss = &root->AddComponent<BossController>();
        boss->bossMesh = bossMesh;
        boss->skeletonMesh = skeletonMesh;
        boss->lightingObj = Child("lightingObj");
        boss->fxLightingDot = Child("fxLightingDot");
        boss->stringedParent = Child("stringedParent").GetTransform();
        boss->stringedHand = Child("stringedHand").GetTransform();
        boss->animator = animator;
        boss->chaRagdoll = ragdoll;
        boss->textBoss = textBoss;
        boss->bossSmoke = Child("bossSmoke");
        boss->txtDialog = txtDialog;
    }

    // "Idle" first, then "Talk"; both triggers from any state. The clip animates no bone.
    static std::shared_ptr<const engine::PoseGraph> TalkAndIdle() {
        auto still = std::make_shared<engine::PoseClip>();
        // With empty key lists the pelvis gets no pose from the animation, so a pelvis back in
        // place after Reset is the work of Reset.
        still->tracks.push_back({"Skeleton", {}, {}, {}});
        auto graph = std::make_shared<engine::PoseGraph>();
        graph->AddState("Idle", still).AddState("Talk", still);
        // State and trigger share a name, so a trigger line in the trace also tells which state
        // was asked for.
        graph->AddAnyStateTransition("Talk", "Talk").AddAnyStateTransition("Idle", "Idle");
        return graph;
    }

    static std::shared_ptr<engine::AudioClip> Clip(const std::string& name) {
        // A quarter of a second's worth of samples at a constant level, short enough for the 1.2 s
        // press in the flamethrower test to outlast it.
        return engine::AudioClip::FromSamples(name, std::vector<float>(engine::kAudioSampleRate / 4, 0.1f),
                                              1);
    }

    engine::SceneObject& Child(const std::string& name) {
        return World().CreateObject(name, &root->GetTransform());
    }

    engine::SceneObject& Bone(const std::string& name, engine::Transform& parent, engine::Vector3 at,
                              engine::SceneObject* joinedTo) {
        engine::SceneObject& bone = World().CreateObject(name, &parent);
        bone.GetTransform().SetLocalPosition(at);
        auto& body = bone.AddComponent<engine::RigidBody>(2.0f);
        // Bones start in the animated state: kinematic, without collisions and with the collider
        // off. SetInfo is expected to bring them back to it after a ragdoll.
        body.SetKinematic(true);
        body.SetDetectCollisions(false);
        bone.AddComponent<engine::CapsuleCollider>(0.12f, 0.5f, engine::CapsuleCollider::Axis::Y,
                                                   engine::Vector3(0, 0.25f, 0))
            .SetEnabled(false);
        // The partner must already have its RigidBody, as the joint is made from it. The pelvis
        // passes null because it begins the chain.
        if (joinedTo) bone.AddComponent<engine::CharacterJoint>(joinedTo->GetComponent<engine::RigidBody>());
        return bone;
    }

    // The level flow's set-up: Reset, a frame, SetInfo, a frame.
    void StartLevel(int hp) {
        // Afterwards Hp and HpInit both equal hp, the bubble is visible and the flashing job is
        // running, which is the state most hit tests start from.
        boss->Reset();
        RunFrames(1);
        boss->SetInfo(hp);
        RunFrames(1);
    }
    void Hold(WeaponType type) { weapon->weaponData->weaponType = type; }
    // Runs no frame, so a test can check the immediate effects of a hit before timers or jobs move
    // on.
    void Hit(int damage, bool isPlayIdle = true) { boss->TakeDamage(damage, true, isPlayIdle); }
    // Frames of kDt until `seconds` of game time have passed.
    void RunFor(double seconds) {
        // The small allowance absorbs rounding in the summed frame times, which could otherwise
        // cost one extra frame. The run ends on the first frame at or after the target, so it may
        // overshoot by less than a frame.
        const double until = Now() + seconds - 1e-9;
        while (Now() < until) RunFrames(1);
    }

    // Trace queries over the lines from `from` on (an index into `trace`, see Mark).
    size_t Mark() const { return trace.size(); }
    // Returns copies, so a result stays usable while later frames append to the trace. The trace
    // is never cleared during a test, so an index from Mark stays valid.
    std::vector<nlohmann::json> Lines(const std::string& event, size_t from = 0) const {
        std::vector<nlohmann::json> out;
        // The trace is const here, and nlohmann's const operator[] requires the key to exist, so
        // every traced line must carry "event".
        for (size_t i = from; i < trace.size(); ++i)
            if (trace[i]["event"] == event) out.push_back(trace[i]);
        return out;
    }
    // The looks put into the body's skin slot, in order.
    std::vector<std::string> SkinChanges(size_t from = 0) const {
        std::vector<std::string> out;
        // The slot filter leaves out writes to the eyes in slot 1.
        for (const auto& l : Lines("material", from))
            if (l["obj"] == "bossMesh" && l["slot"] == 0) out.push_back(l["material"]);
        return out;
    }
    int Cries(size_t from = 0) const {
        int n = 0;
        // Adds the comparison as 0 or 1. Other clips and other sound operations do not count, so
        // tests that demand silence look at all "sound" lines instead.
        for (const auto& l : Lines("sound", from)) n += l["op"] == "oneshot" && l["clip"] == "BossLa";
        return n;
    }
    std::vector<std::string> BossTriggers(size_t from = 0) const {
        std::vector<std::string> out;
        // The root object is named "Boss", and its animator is the one that matters here.
        for (const auto& l : Lines("trigger", from))
            if (l["obj"] == "Boss") out.push_back(l["trigger"]);
        return out;
    }
    // Gives game times in seconds, comparable with Now(), so a test can check both how often and
    // when something appeared.
    std::vector<double> ShowTimes(const std::string& obj, size_t from = 0) const {
        std::vector<double> out;
        for (const auto& l : Lines("show", from))
            if (l["obj"] == obj) out.push_back(l["t"]);
        return out;
    }
    // The look worn at this moment, whereas SkinChanges gives the history.
    std::string Skin() const {
        return bossMesh->GetComponent<engine::SkinnedMeshRenderer>()->GetMaterial()->name;
    }

    // Created during construction, before SetUp opens the preferences file inside it.
    fs::path dir = MakeTempDir();
    std::unique_ptr<engine::PrefsStore> prefs;
    std::vector<nlohmann::json> trace;
    std::shared_ptr<GameConfig> config;
    std::shared_ptr<GameData> data;
    // Kept so that tests can compare pointers and show that slot 1 still holds this very object.
    std::shared_ptr<engine::Material> eyes = engine::Material::Lit("bossEyes", engine::Color::Black());

    // The raw pointers from here on refer to objects owned by the world. They are null until SetUp
    // and must not be used once TearDown has reset the world.
    UIMainManager* ui = nullptr;
    TopPanel* topPanel = nullptr;
    GameOverPanel* gameOverPanel = nullptr;
    GameController* controller = nullptr;
    LevelController* level = nullptr;
    WeaponManager* weapons = nullptr;
    Weapon* weapon = nullptr;
    engine::Transform* posStartBoss = nullptr;

    engine::SceneObject* root = nullptr;
    engine::Animator* animator = nullptr;
    engine::SceneObject* pelvis = nullptr;
    engine::SceneObject* head = nullptr;
    CharactorRagdoll* ragdoll = nullptr;
    engine::SceneObject* bossMesh = nullptr;
    engine::SceneObject* skeletonMesh = nullptr;
    engine::SceneObject* textBoss = nullptr;
    engine::TextMesh* txtDialog = nullptr;
    RagdollToggle* toggle = nullptr;
    BossController* boss = nullptr;
};

}  // namespace boss_controller_test
