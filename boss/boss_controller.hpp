#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/animation/animator.hpp"
#include "engine/math/math.hpp"
#include "engine/render/material.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/routine/job.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "vocab/game_data.hpp"
#include "vocab/player_profile.hpp"
#include "vocab/weapon_data.hpp"

class CharactorRagdoll;
class LevelController;
class RagdollToggle;

// The boss: hit points for the level and the damage of each hit, with the cry, the health bar and the
// ragdoll's reset. It hands its looks (BossLooks: the stage by remaining health, the flashing until
// the first hit, the electrified and burnt looks), its idle life (BossIdleLife: one scream per
// flamethrower press, a taunt after a pause in the hits, the turn-back check) and its death
// (BossDeath: the game-over panel 3.5 s later) to parts of its own.
class BossController : public engine::Component {
  public:
    static constexpr std::int32_t kMaxHp = 1000000;

    engine::Ref<engine::SceneObject> bossMesh;
    engine::Ref<engine::SceneObject> skeletonMesh;
    engine::Ref<engine::SceneObject> lightingObj;
    engine::Ref<engine::SceneObject> fxLightingDot;
    engine::Ref<engine::Transform> stringedParent;
    engine::Ref<engine::Transform> stringedHand;
    engine::Ref<engine::Animator> animator;
    engine::Ref<CharactorRagdoll> chaRagdoll;
    engine::Ref<engine::SceneObject> textBoss;
    engine::Ref<engine::SceneObject> bossSmoke;
    // Found on this object before the first frame.
    engine::Ref<RagdollToggle> ragdollToggle;
    engine::Ref<engine::TextMesh> txtDialog;
    // Handed over when the scene is built: the level's anchors, the game's data, the saved progress
    // and the data of the weapon in the player's hand; the health bar's share of health left and the
    // game-over panel's win.
    engine::Ref<LevelController> level;
    std::shared_ptr<const GameData> gameData;
    std::shared_ptr<PlayerProfile> profile;
    std::function<const WeaponData*()> heldWeaponData;
    std::function<void(float share)> showHp;
    // The damage of a hit and where it landed, for the numbers that rise from it.
    std::function<void(std::int32_t damage, engine::Vector3 at)> showDamage;
    std::function<void()> showWin;
    std::int32_t HpInit = 0;
    std::int32_t Hp = 0;
    bool startCheckTime = false;
    float timerShowDialog = 0;
    engine::Job jobBossLa;
    engine::Job jobBossMat;
    // The death routine, which shows the game-over panel; a level loaded meanwhile ends it.
    engine::Job jobDie;
    // Where the next hit lands, for its damage number: set by a hitter that knows, just before the
    // hit. A hit without one shows its number at the body's middle.
    std::optional<engine::Vector3> nextHitPoint;

    void OnFirstFrame() override;
    // The dialog timer.
    void OnFrame() override;

    // Start pose, place and animation for a new level; the flashing and a pending death stop.
    void Reset();
    // The level's hit points; idle looks and the bubble start again.
    void SetInfo(std::int32_t _hp);
    // One hit. `isPinWeight` changes nothing; `isPlayIdle` fires the Idle trigger.
    void TakeDamage(std::int32_t damage, bool isPinWeight, bool isPlayIdle);
    // Kills the scream job.
    void ResetJob();
    // Material slot 0 of the body.
    void SetMat(const std::shared_ptr<engine::Material>& mat);
    void SetMaterialNormal();
    void SetAnim(std::int32_t animName);
    // True while the body is animated (or there is no ragdoll switch), false while a ragdoll.
    bool CheckIsRagdolling() const;

    // Skeleton shown instead of the body while on.
    void SetActiveLighting(bool isActive);
    void SetMaterialChay();
    void SetDialog();
    void SetDialog2();

  private:
    friend class BossLooks;
    friend class BossIdleLife;
    friend class BossDeath;

    // The pose every level starts in: tipped slightly forward, facing the camera.
    static constexpr engine::Vector3 kStartEuler{10, 180, 0};

    // A missing data asset or part stops the step that needs it, with a line saying what was
    // missing.
    template <class T>
    static T& Need(T* p, const char* what) {
        if (!p) throw std::logic_error(std::string("the boss needs ") + what);
        return *p;
    }
    // The tuning asset of the game's data.
    const GameConfig& Config() const;

    void DestroyJobMat();
};
