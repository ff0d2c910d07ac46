#pragma once

#include <cstdint>
#include <memory>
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

class CharactorRagdoll;
class GameConfig;
class GameController;
class RagdollToggle;
class SoundController;
class UIMainManager;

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
    std::int32_t HpInit = 0;
    std::int32_t Hp = 0;
    bool startCheckTime = false;
    float timerShowDialog = 0;
    engine::Job jobBossLa;
    engine::Job jobBossMat;
    // The death routine, which shows the game-over panel; a level loaded meanwhile ends it.
    engine::Job jobDie;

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

    // A missing singleton or data asset stops the step that needs it, with a line saying what was
    // missing.
    template <class T>
    static T& Need(T* p, const char* what) {
        if (!p) throw std::logic_error(std::string("the boss needs ") + what);
        return *p;
    }
    // The tuning asset of the game manager's data.
    static const GameConfig& Config();
    static SoundController& Sounds();
    static UIMainManager& Ui();
    static GameController& Hub();

    void DestroyJobMat();
};
