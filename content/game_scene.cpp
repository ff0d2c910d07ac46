#include "content/game_scene.hpp"

#include <array>
#include <future>
#include <string>
#include <utility>

#include "boss/boss_controller.hpp"
#include "boss/charactor_ragdoll.hpp"
#include "boss/follow_head.hpp"
#include "boss/ground.hpp"
#include "boss/ground_manager.hpp"
#include "boss/level_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "boss/stay_in_view.hpp"
#include "boss/tag_extension.hpp"
#include "content/beam_weapons.hpp"
#include "content/boss_animation.hpp"
#include "content/game_files.hpp"
#include "content/hud.hpp"
#include "content/launchers.hpp"
#include "content/looks.hpp"
#include "content/sounds.hpp"
#include "content/ui_sprites.hpp"
#include "content/weapon_content.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_controller.hpp"
#include "game/game_manager.hpp"
#include "game/input_controller.hpp"
#include "sound/sound_controller.hpp"
#include "ui/bottom_panel.hpp"
#include "ui/top_panel.hpp"
#include "ui/ui_main_manager.hpp"
#include "vocab/game_constants.hpp"
#include "weapons/pistol.hpp"
#include "weapons/weapon_manager.hpp"

namespace content {

ContentCatalog RegisterContent(engine::World& world) {
    // The weapon bar's pictures take longest and need nothing else: they are drawn on their own
    // thread meanwhile, and their names are all their own.
    std::future<ContentCatalog> pictures = std::async(std::launch::async, [] {
        ContentCatalog drawn;
        AddUiSprites(drawn);
        return drawn;
    });
    ContentCatalog catalog;
    AddBossMaterials(catalog);
    AddBackdrops(catalog);
    AddClips(catalog, GeneratedSoundFolder());
    AddWeaponTemplates(world, catalog);
    catalog.Add(pictures.get());
    return catalog;
}

namespace {

// The boss's layers and tag: the main collider on the boss layer, the bones on the ragdoll layer,
// every collider tagged as the boss for the projectiles.
void MarkBoss(const BossRig& rig) {
    rig.root->SetLayer(Layers::Boss);
    for (const engine::Ref<engine::Transform>& bone : rig.bones) bone->Owner().SetLayer(Layers::BossRagdoll);
    rig.root->AddComponent<TagExtension>(Tags::BossRagdoll, Layers::BossRagdollMask);
}

BossController& BuildBossController(const Arena& arena) {
    engine::SceneObject& root = *arena.boss.root;
    engine::Animator& animator = AddBossAnimator(root.GetWorld(), arena.boss);
    auto& toggle = root.AddComponent<RagdollToggle>();
    toggle.Animator = animator;
    auto& ragdoll = arena.boss.skeleton->AddComponent<CharactorRagdoll>();

    auto& boss = root.AddComponent<BossController>();
    boss.bossMesh = arena.boss.bossMesh->Owner();
    boss.skeletonMesh = arena.boss.skeletonMesh->Owner();
    boss.lightingObj = arena.lightingObj;
    boss.fxLightingDot = arena.fxLightingDot;
    boss.stringedParent = arena.stringedParent;
    boss.stringedHand = arena.stringedHand;
    boss.animator = animator;
    boss.chaRagdoll = ragdoll;
    boss.textBoss = arena.textBoss;
    boss.bossSmoke = arena.bossSmoke;
    boss.txtDialog = arena.txtDialog;

    arena.textBoss->AddComponent<FollowHead>().head = arena.boss.Bone("Head");
    return boss;
}

GroundManager& BuildGrounds(engine::SceneObject& hub, const Arena& arena) {
    // In the arena's list order: ceiling, floor, left wall, right wall.
    constexpr std::array kDirections{DirectionType::Up, DirectionType::Down, DirectionType::Left,
                                     DirectionType::Right};
    auto& grounds = hub.AddComponent<GroundManager>();
    for (size_t i = 0; i < arena.grounds.size(); ++i)
        grounds.grounds.emplace_back(arena.grounds[i]->AddComponent<Ground>(kDirections.at(i)));
    return grounds;
}

using WeaponBuilder = engine::SceneObject& (*)(engine::World&, engine::Transform* parent);

// A type with no weapon of its own: an empty object that does nothing; no group offers it.
engine::SceneObject& Unarmed(engine::World& world, engine::Transform* parent, WeaponType type) {
    engine::SceneObject& object = world.CreateObject(std::string(EnumName(type)), parent);
    object.AddComponent<Weapon>();
    return object;
}

// One weapon per type, entry WeaponType - 1, all inactive until the bar selects one.
WeaponManager& BuildWeapons(engine::World& world) {
    const std::array<std::pair<WeaponType, WeaponBuilder>, 10> kWeapons{{
        {WeaponType::Ak, &BuildAk},
        {WeaponType::Fire, &BuildFlame},
        {WeaponType::Pistol, &BuildPistol},
        {WeaponType::Rocket, &BuildRocket},
        {WeaponType::AXIT, nullptr},
        {WeaponType::Bee, &BuildBee},
        {WeaponType::Electric, &BuildElectronic},
        {WeaponType::EGG, nullptr},
        {WeaponType::VampireTeeth, &BuildVampire},
        {WeaponType::WaterMelon, &BuildWatermelon},
    }};
    engine::SceneObject& root = world.CreateObject("Weapons");
    auto& manager = root.AddComponent<WeaponManager>();
    for (const auto& [type, build] : kWeapons) {
        engine::SceneObject& weapon =
            build ? build(world, &root.GetTransform()) : Unarmed(world, &root.GetTransform(), type);
        weapon.SetActive(false);
        manager.weapons.emplace_back(weapon.GetComponent<Weapon>());
    }
    return manager;
}

}  // namespace

GameScene BuildGameScene(engine::World& world, const ContentCatalog& catalog, const GameAssets& assets) {
    GameScene scene;
    scene.arena = BuildArena(world, catalog);
    const Arena& arena = scene.arena;
    MarkBoss(arena.boss);
    // Standing as each level starts it, from the first frame on, with the fixed line in its bubble
    // until the first taunt.
    arena.boss.root->GetTransform().SetLocalEulerAngles({10, 180, 0});
    arena.txtDialog->SetText(assets.gameData->gameConfig->GetDiablogBoss());

    // Creation order is the order of the first-frame calls: the boss gathers its body before the
    // level flow resets it, the weapons are bound before the bar selects one, and the level load
    // comes last.
    BossController& boss = BuildBossController(arena);

    engine::SceneObject& hub = world.CreateObject("GameController");
    auto& manager = hub.AddComponent<GameManager>();
    manager.gameData = assets.gameData;
    manager.pooler = assets.pooler;
    auto& level = hub.AddComponent<LevelController>();
    // What the weapons aim at while the boss stands: its chest, not the root at its feet.
    level.boss = arena.boss.Bone("Chest").Owner();
    level.posStart = arena.posStart;
    level.posStartBoss = arena.posStartBoss;
    level.bossBoxMiddle = arena.bossBoxMiddle;
    level.followBossTrans = arena.followBossTrans;
    GroundManager& grounds = BuildGrounds(hub, arena);
    auto& input = hub.AddComponent<InputController>();

    WeaponManager& weapons = BuildWeapons(world);
    // The sound tables have no pistol entry: its shot plays the synthesised clip of its name.
    weapons.weapons.at(static_cast<size_t>(WeaponType::Pistol) - 1)->Owner().GetComponent<Pistol>()->shotClip =
        catalog.FindClip("Pistol");

    RegisterSoundControllerTemplate(world, assets.effectSoundData, assets.musicData);
    world.Instantiate(*world.LoadTemplate("SoundController"));
    SoundController::Instance()->ChangeBackgroundMusic(SoundType::None, SoundController::kBackgroundMusicVolume,
                                                       true);

    Hud hud = BuildHud(world, *assets.gameData->gameConfig, assets.groupDatas);
    // The taunt is read between the bars, which would hide it.
    arena.bubbleInView->above = engine::RectTransform::On(hud.bottomPanel->Owner());
    arena.bubbleInView->below = engine::RectTransform::On(hud.topPanel->Owner());

    auto& controller = hub.AddComponent<GameController>();
    controller.inputController = input;
    controller.levelController = level;
    controller.weaponManager = weapons;
    controller.bossController = boss;
    controller.groundManager = grounds;

    scene.gameManager = manager;
    scene.gameController = controller;
    scene.bossController = boss;
    scene.weaponManager = weapons;
    scene.inputController = input;
    scene.uiMainManager = hud.uiMainManager;
    return scene;
}

}  // namespace content
