#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/animation/animator.hpp"
#include "engine/render/material.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/routine/job.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

class CharactorRagdoll;
class GameConfig;
class RagdollToggle;

// The boss: hit points for the level, damage and its looks by remaining health, the cry, death and
// the game-over panel 3.5 s later; and its idle life: flashing until the first hit, one scream per
// flamethrower press, a taunt after a pause in the hits, the turn-back check, the electrified and
// burnt looks.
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
    // The tuning asset of the game manager's data.
    static const GameConfig& Config();

    // The damage stage of the remaining-health ratio.
    void SetMat(float pecent);
    void OnDie();
    engine::Routine IeSetDie();
    void DestroyJobMat();
    bool isPlaying(std::string_view stateName) const;

    void ResetTimer();
    void CheckShowDialogBoss2();
    void Rotate();
    void SetRotaate();
    engine::Routine IeBossLa();
    engine::Routine IeSetRadomMat();
    engine::Routine IeSetRotate();
};
