/*
 * Builds the small world in which the weapon tests run and turns the engine's trace into lists
 * that a test can read. The constructor first installs the prefs store and the trace sink, then
 * builds templates, managers, boss and rifle in that order, since each step uses what an earlier
 * one left in the members. A test then runs frames, the game code writes trace lines, and Record
 * sorts them into spawns, impulses and sounds. The destructor takes the sink and the store out
 * again, because both point into the fixture.
 */
#pragma once

#include <unistd.h>

#include <array>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "boss/boss_controller.hpp"
#include "boss/ground.hpp"
#include "boss/ground_manager.hpp"
#include "boss/level_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/log/trace.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/render/line_renderer.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/ui/image.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "sound/sound_controller.hpp"
#include "support/engine_fixture.hpp"
#include "ui/top_panel.hpp"
#include "ui/ui_main_manager.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/ak.hpp"
#include "weapons/bullet.hpp"
#include "weapons/effect.hpp"
#include "weapons/object_pooler.hpp"
#include "weapons/sensor.hpp"
#include "weapons/weapon_manager.hpp"

namespace weapon_test {

// One spawn line of the trace, with the position as it stood when the line was written; later
// movement does not show here.
struct Spawned {
    std::string name;  // the template's
    engine::Vector3 pos;
    double t;
};

// One push from the trace: the name of the body, the vector written for it and the time.
struct Impulse {
    std::string body;
    engine::Vector3 v;
    double t;
};

// What the rifle and the projectiles reach in the game, and nothing that runs on its own: the hubs
// (the level flow and the weapon manager switched off), the spawner with a few named templates,
// the sound controller, the health bar, and a boss standing out of the line of fire at x = 10
// whose follower point sits at the origin, so every push takes the left wall's direction
// (0.2 x force up-right ... force up). The rifle is built at (0, 2, -2) looking along +z with its
// muzzle 0.5 ahead. What is spawned, pushed and played is read from the trace. Frames are 1/64 s.
class WeaponStage : public testing_support::EngineFixture {
  protected:
    // A power of two, so the frame time is exact in a float and adding up frames brings in no
    // rounding.
    static constexpr float kFrame = 1.0f / 64;
    static constexpr float kForceAk = 7;
    static constexpr std::int32_t kDamage = 12;
    // Far more than a test takes off: at 12 a hit it would need 8334 hits to reach zero.
    static constexpr std::int32_t kBossHp = 100000;

    // The process id in the file name keeps test processes that run side by side from sharing a
    // prefs path.
    WeaponStage()
        : prefs(std::filesystem::temp_directory_path() /
                ("weapon_stage_" + std::to_string(::getpid()) + "_never_saved.json")) {
        engine::PrefsStore::SetCurrent(&prefs);
        // Set before anything is built, so spawns made while building are recorded as well.
        engine::Trace::SetSink([this](const nlohmann::json& line) { Record(line); });
        BuildTemplates();
        BuildManagers();
        BuildBoss();
        // Last, because it needs the weapon data and the weapon manager from BuildManagers and the
        // trail from BuildTemplates.
        BuildRifle({0, 2, -2});
    }
    ~WeaponStage() override {
        // The sink holds `this`; it has to go before the members do, or a line traced during the
        // base's teardown would be written into dead vectors.
        engine::Trace::SetSink({});
        engine::PrefsStore::SetCurrent(nullptr);
    }

    void Frames(int n) { RunFrames(n, kFrame); }
    // Rounds to the nearest whole frame: 0.1 s is 6.4 frames and runs 6, about 0.094 s. Keep
    // checks more than half a frame away from a limit.
    void Seconds(float s) { RunFrames(static_cast<int>(s / kFrame + 0.5f), kFrame); }

    // A static box on the boss's layer, standing in for its body.
    engine::SceneObject& Target(engine::Vector3 centre, engine::Vector3 size = engine::Vector3(1),
                                int layer = Layers::Boss) {
        engine::SceneObject& o = World().CreateObject("target");
        o.SetLayer(layer);
        o.GetTransform().SetPosition(centre);
        o.AddComponent<engine::BoxCollider>(size);
        return o;
    }

    // Returns copies, so the result stays as it is when further frames add to `spawns`. The name
    // is the template's, and the order is that of the trace.
    std::vector<Spawned> SpawnsOf(const std::string& name) const {
        std::vector<Spawned> out;
        for (const Spawned& s : spawns)
            if (s.name == name) out.push_back(s);
        return out;
    }
    // Counts from HpInit, which BuildBoss sets equal to Hp, so a fresh stage gives 0.
    int HpLost() const { return boss->HpInit - boss->Hp; }

    // --- the stage

    // The flash template is drawn larger, so that the rifle's own scale for it shows.
    static engine::SceneObject& Plain(engine::World& w, const char* name) {
        engine::SceneObject& o = w.CreateObject(name);
        if (std::string(name) == "NongSung") o.GetTransform().SetLocalScale(engine::Vector3(3));
        auto& effect = o.AddComponent<Effect>();
        // Only the time is set; isDestroy keeps the component's default, and a test that depends
        // on it sets it itself.
        effect.time = 0.5f;
        return o;
    }

    void BuildTemplates() {
        // The makers keep the bare pointer and run long after this loop; that works because the
        // names are string literals, which live as long as the program.
        for (const char* name : {"NongSung", "Hit", "RocketExplosion"})
            World().RegisterTemplate(
                name, [name](engine::World& w) -> engine::SceneObject& { return Plain(w, name); });
        World().RegisterTemplate("PrefabRayTrail", [](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& o = w.CreateObject("PrefabRayTrail");
            // Two points, the least that make a line.
            o.AddComponent<engine::LineRenderer>().SetPositionCount(2);
            o.SetActive(false);
            return o;
        });
        World().RegisterTemplate("Ak", [](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& o = w.CreateObject("Ak");
            // A trigger reports contact without pushing, so the projectile does not shove what it
            // touches.
            o.AddComponent<engine::SphereCollider>(0.1f).SetTrigger(true);
            o.AddComponent<Bullet>();
            return o;
        });
    }

    void BuildManagers() {
        // The place in a list is the number of the type: EffectType::NongSung reads slot 1 and
        // BeeHit slot 6. Moving an entry changes which type it serves.
        pooler->EffectList = {"", "NongSung", "", "RocketExplosion", "Hit", "", ""};
        pooler->BulletList = {"", "Ak", "", "", "", ""};
        auto config = std::make_shared<GameConfig>();
        config->forceAk = kForceAk;
        config->BulletSpeed = 30;
        // Goes through pointers to the config's fields, so each look gets a material; BuildBoss
        // needs bossNormal for the mesh.
        for (auto* look : {&config->bossNormal, &config->bossAngry, &config->bossChay, &config->boss25,
                           &config->boss50, &config->boss75, &config->bossDie})
            *look = engine::Material::Lit("look", engine::Color::White());
        gameData->gameConfig = config;
        // The one entry is the rifle's; BuildRifle takes it by index 0.
        gameData->weaponDatas = {std::make_shared<WeaponData>(WeaponData{kDamage, 0.1f, WeaponType::Ak})};

        engine::SceneObject& managerObject = World().CreateObject("GameManager");
        manager = &managerObject.AddComponent<GameManager>();
        // The manager gets the stage's own pooler and data, so a test that edits
        // pooler->EffectList changes what the game code spawns.
        manager->pooler = pooler;
        manager->gameData = gameData;

        auto effects = std::make_shared<SoundData>();
        // The boss's cry has no clip here: it would clear the effects source's loop flag, which is
        // the rifle's to set.
        effects->soundCollection = {{SoundType::Ak, engine::AudioClip::FromSamples("Ak", {0.1f}, 1)},
                                    {SoundType::BossLa, nullptr}};
        // The template has to be registered before the next statement can load it by name.
        RegisterSoundControllerTemplate(World(), effects, std::make_shared<SoundData>());
        soundController =
            World().Instantiate(*World().LoadTemplate("SoundController")).GetComponent<SoundController>();

        engine::SceneObject& canvas = World().CreateObject("Canvas");
        auto& ui = canvas.AddComponent<UIMainManager>();
        // Switched off straight after being added, before a frame has run; the object still serves
        // those who reach the panel through it.
        ui.SetEnabled(false);
        engine::SceneObject& bar = World().CreateObject("TopPanel", &canvas.GetTransform());
        auto& top = bar.AddComponent<TopPanel>();
        top.SetEnabled(false);
        top.imgBossHp = World().CreateObject("imgBossHp", &bar.GetTransform()).AddComponent<engine::Image>();
        ui.topPanel = top;

        engine::SceneObject& hub = World().CreateObject("GameController");
        controller = &hub.AddComponent<GameController>();
        controller->SetEnabled(false);
        level = &hub.AddComponent<LevelController>();
        level->SetEnabled(false);
        // Created without a position and so left at the origin, which the direction of the pushes
        // depends on.
        level->followBossTrans = World().CreateObject("followBossTrans").GetTransform();
        auto& grounds = hub.AddComponent<GroundManager>();
        // The four grounds differ only in their direction; none is given a position.
        for (DirectionType type :
             {DirectionType::Up, DirectionType::Down, DirectionType::Left, DirectionType::Right})
            grounds.grounds.emplace_back(World().CreateObject("ground").AddComponent<Ground>(type));
        weapons = &hub.AddComponent<WeaponManager>();
        weapons->SetEnabled(false);
        // The hub's links are set once the components exist; bossController is missing until
        // BuildBoss adds it.
        controller->levelController = *level;
        controller->groundManager = grounds;
        controller->weaponManager = *weapons;
    }

    void BuildBoss() {
        engine::SceneObject& root = World().CreateObject("Boss");
        root.GetTransform().SetPosition({10, 0, 0});
        // Three high with its centre 1.5 up, so the box stands on y = 0 and covers x from 9.5 to
        // 10.5.
        root.AddComponent<engine::BoxCollider>(engine::Vector3(1, 3, 1), engine::Vector3(0, 1.5f, 0));
        // Kinematic, so impulses and gravity do not move the boss from its place during a test.
        root.AddComponent<engine::RigidBody>(10.0f).SetKinematic(true);
        auto& animator = root.AddComponent<engine::Animator>();
        // The clip below addresses this child by name; the two names have to stay the same.
        World().CreateObject("pelvis", &root.GetTransform());
        auto still = std::make_shared<engine::PoseClip>();
        // A single key at time 0: the pose is the same at whatever time it is sampled.
        still->tracks.push_back({"pelvis", {{0, engine::Vector3(0)}}, {}, {}});
        auto graph = std::make_shared<engine::PoseGraph>();
        // The names differ on purpose: the "Idle" transition leads from any state to the state
        // "Stand".
        graph->AddState("Stand", still).AddAnyStateTransition("Idle", "Stand");
        animator.SetGraph(graph);
        auto& toggle = root.AddComponent<RagdollToggle>();
        toggle.Animator = animator;
        boss = &root.AddComponent<BossController>();
        // Its own idle life is not what is tested here.
        boss->SetEnabled(false);
        boss->animator = animator;
        boss->ragdollToggle = toggle;
        boss->textBoss = World().CreateObject("textBoss", &root.GetTransform());
        engine::SceneObject& body = World().CreateObject("bossMesh", &root.GetTransform());
        // Needs the config, so BuildManagers must have run.
        body.AddComponent<engine::SkinnedMeshRenderer>().SetMaterial(gameData->gameConfig->bossNormal);
        boss->bossMesh = body;
        boss->HpInit = boss->Hp = kBossHp;
        controller->bossController = *boss;
        level->boss = root;
    }

    void BuildRifle(engine::Vector3 at) {
        // Bears the same name as the projectile's template but is built here by hand, not made
        // from it.
        engine::SceneObject& root = World().CreateObject("Ak");
        root.GetTransform().SetPosition(at);
        engine::SceneObject& barrel = World().CreateObject("barrel", &root.GetTransform());
        // In the world the sensor sits at (0, 2, -1.8), 0.3 behind the muzzle at (0, 2, -1.5).
        barrel.GetTransform().SetLocalPosition({0, 0, 0.2f});
        auto& sensor = barrel.AddComponent<Sensor>();
        sensor.raycastLength = 20;
        // Takes in both boss layers, so a Target box is in the mask with its default layer as well
        // as with BossRagdoll.
        sensor.hitMask = Layers::BossMask | Layers::BossRagdollMask;
        engine::SceneObject& muzzle = World().CreateObject("posFire", &root.GetTransform());
        muzzle.GetTransform().SetLocalPosition({0, 0, 0.5f});
        ak = &root.AddComponent<Ak>();
        ak->weaponData = gameData->weaponDatas[0];
        ak->posFire = muzzle.GetTransform();
        ak->mesh = root;
        ak->sensor = sensor;
        // This is the template's own component, not a copy placed in the scene.
        ak->PrefabRayTrail = World().LoadTemplate("PrefabRayTrail")->GetComponent<engine::LineRenderer>();
        weapons->weapon = *ak;
    }

    // Takes three kinds of event and drops the others. A const json must hold the key that is
    // asked for, so each line needs "event" and "t", and the kinds picked out here their own
    // fields too.
    void Record(const nlohmann::json& line) {
        const std::string event = line["event"];
        const double t = line["t"];
        if (event == "spawn") {
            const auto& p = line["pos"];
            spawns.push_back({line["template"], {p[0], p[1], p[2]}, t});
        } else if (event == "impulse") {
            const auto& v = line["v"];
            impulses.push_back({line["body"], {v[0], v[1], v[2]}, t});
        } else if (event == "sound") {
            // Kept as the whole line, so that tests can read whichever fields they need.
            sounds.push_back(line);
        }
    }

    // The current prefs store points at this member, so it has to outlive the frames a test runs.
    engine::PrefsStore prefs;
    std::shared_ptr<ObjectPooler> pooler = std::make_shared<ObjectPooler>();
    std::shared_ptr<GameData> gameData = std::make_shared<GameData>();
    // Plain pointers to components that the world owns; they are good only while their objects
    // exist.
    GameManager* manager = nullptr;
    SoundController* soundController = nullptr;
    GameController* controller = nullptr;
    LevelController* level = nullptr;
    WeaponManager* weapons = nullptr;
    BossController* boss = nullptr;
    Ak* ak = nullptr;

    // Filled by Record in the order of the trace. A test may clear them between steps to count
    // afresh.
    std::vector<Spawned> spawns;
    std::vector<Impulse> impulses;
    std::vector<nlohmann::json> sounds;
};

}  // namespace weapon_test
