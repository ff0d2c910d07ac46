#include "boss/boss_controller.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "boss/charactor_ragdoll.hpp"
#include "boss/level_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "core/event_manager/event_manager.hpp"
#include "core/utils/wait_utils.hpp"
#include "engine/math/math.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/time/random.hpp"
#include "engine/time/time.hpp"
#include "engine/tween/tween.hpp"
#include "game/animator_paramater.hpp"
#include "game/game_controller.hpp"
#include "game/game_events.hpp"
#include "game/game_manager.hpp"
#include "game/slow_motion.hpp"
#include "sound/sound_controller.hpp"
#include "ui/ui_main_manager.hpp"
#include "weapons/weapon_manager.hpp"

using Tallfern::Core::Runtime::EventManager::EventManager;
using Tallfern::Core::Runtime::Utils::WaitUtils;

namespace {

// The pose every level starts in: tipped slightly forward, facing the camera.
constexpr engine::Vector3 kStartEuler{10, 180, 0};

// A missing singleton or data asset stops the step that needs it, with a line saying what was missing.
template <class T>
T& Need(T* p, const char* what) {
    if (!p) throw std::logic_error(std::string("the boss needs ") + what);
    return *p;
}

SoundController& Sounds() {
    return Need(SoundController::Instance(), "the SoundController");
}

UIMainManager& Ui() {
    return Need(UIMainManager::Instance(), "the UIMainManager");
}

GameController& Hub() {
    return Need(GameController::Instance(), "the GameController");
}

// None when there is no held weapon to ask.
WeaponType HeldWeaponType() {
    const GameController* hub = GameController::Instance();
    if (!hub || !hub->weaponManager || !hub->weaponManager->weapon) return WeaponType::None;
    const WeaponData* data = hub->weaponManager->weapon->weaponData.get();
    return data ? data->weaponType : WeaponType::None;
}

}  // namespace

const GameConfig& BossController::Config() {
    GameManager& manager = Need(GameManager::Instance(), "the GameManager");
    GameData& data = Need(manager.gameData.get(), "the game data");
    return Need(data.gameConfig.get(), "the game config");
}

void BossController::OnFirstFrame() {
    fxLightingDot->SetActive(false);
    bossSmoke->SetActive(false);
    ragdollToggle = Owner().GetComponent<RagdollToggle>();
}

void BossController::OnFrame() {
    if (!startCheckTime) return;
    timerShowDialog += engine::Time::DeltaTime();
    CheckShowDialogBoss2();
}

void BossController::Reset() {
    engine::Transform& body = animator->GetTransform();
    body.SetLocalRotation(engine::math::Euler(kStartEuler));
    body.SetPosition(Hub().levelController->posStartBoss->Position());
    animator->SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::Talk));
    chaRagdoll->Reset();
    ragdollToggle->Animator->SetEnabled(true);
    engine::JobManager::Run(IeSetRotate());
    DestroyJobMat();
    engine::KillJob(jobDie);
}

void BossController::SetInfo(std::int32_t _hp) {
    HpInit = _hp;
    Hp = _hp;
    animator->GetTransform().SetLocalRotation(engine::math::Euler(kStartEuler));
    stringedParent->Owner().SetActive(false);
    stringedHand->Owner().SetActive(false);
    textBoss->SetActive(true);
    SetMaterialNormal();
    if (!jobBossMat) {
        jobBossMat = engine::JobManager::Make(IeSetRadomMat());
        jobBossMat.Start();
    }
    ragdollToggle->RagdollActive(false, {1, 1});
}

void BossController::TakeDamage(std::int32_t damage, bool /*isPinWeight*/, bool isPlayIdle) {
    const GameConfig& config = Config();
    if (Hp <= 0) {
        startCheckTime = false;
        SetMat(config.bossDie);
        return;
    }
    // Counted before anything else, so the killing hit is in the record the kill closes.
    BossHitEvent hit;
    hit.WeaponType = HeldWeaponType();
    EventManager::Instance().Raise(hit);
    DestroyJobMat();
    textBoss->SetActive(false);
    // In 64 bits: a huge or negative damage must clamp, not wrap.
    const std::int64_t left = static_cast<std::int64_t>(Hp) - damage;
    Hp = static_cast<std::int32_t>(std::clamp<std::int64_t>(left, 0, kMaxHp));
    const float ratio = static_cast<float>(Hp) / static_cast<float>(HpInit);
    Ui().topPanel->SetHp(ratio);
    if (isPlayIdle) animator->SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::Idle));
    if (Hp <= 0) {
        OnDie();
    } else {
        startCheckTime = true;
        timerShowDialog = 0;
    }
    // The weapon held now, which need not be the one whose projectile landed.
    const Weapon& held = *Hub().weaponManager->weapon;
    if (Need(held.weaponData.get(), "the held weapon's data").weaponType == WeaponType::Fire) {
        // The flamethrower burns its own look; one scream per press.
        if (!jobBossLa) {
            jobBossLa = engine::JobManager::Make(IeBossLa());
            jobBossLa.Start();
        }
    } else {
        SetMat(ratio);
        Sounds().PlayOneShot(SoundType::BossLa, 1.0f, false);
    }
}

void BossController::ResetJob() {
    engine::KillJob(jobBossLa);
}

void BossController::SetMat(const std::shared_ptr<engine::Material>& mat) {
    auto& renderer = Need(bossMesh->GetComponent<engine::SkinnedMeshRenderer>(), "a skinned body");
    engine::Renderer::MaterialList materials = renderer.Materials();
    materials.at(0) = mat;
    renderer.SetMaterials(std::move(materials));
}

void BossController::SetMaterialNormal() {
    SetMat(Config().bossNormal);
}

void BossController::SetAnim(std::int32_t animName) {
    animator->SetTrigger(static_cast<std::uint32_t>(animName));
}

bool BossController::CheckIsRagdolling() const {
    if (!ragdollToggle) return true;
    return ragdollToggle->Animator->Enabled();
}

void BossController::SetActiveLighting(bool isActive) {
    bossMesh->SetActive(!isActive);
    skeletonMesh->SetActive(isActive);
}

void BossController::SetMaterialChay() {
    SetMat(Config().bossChay);
}

void BossController::SetDialog() {
    txtDialog->SetText(Config().GetDiablogBoss());
}

void BossController::SetDialog2() {
    txtDialog->SetText(Config().GetDiablogBoss2());
}

void BossController::SetMat(float pecent) {
    const GameConfig& config = Config();
    // Kept in float so the stage boundaries fall exactly where whole percentages put them.
    const float lost = (1.0f - pecent) * 100.0f;
    if (lost < 25.0f) {
        SetMat(config.bossNormal);
    } else if (lost < 50.0f) {
        SetMat(config.boss25);
    } else if (lost < 75.0f) {
        SetMat(config.boss50);
    } else if (lost < 100.0f) {
        SetMat(config.boss75);
    }
}

void BossController::OnDie() {
    EventManager::Instance().Raise(BossKnockedOutEvent{});
    GameManager::Instance()->PlayerProfile->SaveWon();
    SlowMotion::FinishingBlow();
    engine::KillJob(jobDie);
    jobDie = engine::JobManager::Make(IeSetDie());
    jobDie.Start();
}

engine::Routine BossController::IeSetDie() {
    co_await WaitUtils::Wait3p5Secs;
    Ui().gameOverPanel->SetInfo(true);
}

void BossController::DestroyJobMat() {
    engine::KillJob(jobBossMat);
}

bool BossController::isPlaying(std::string_view stateName) const {
    const engine::PlayingState state = animator->CurrentState();
    return state.IsName(stateName) && state.normalizedTime < 1.0f;
}

void BossController::ResetTimer() {
    startCheckTime = true;
    timerShowDialog = 0;
}

void BossController::CheckShowDialogBoss2() {
    const GameConfig& config = Config();
    if (!(timerShowDialog > config.timeShowDialog)) return;
    if (config.IsShowDialogBox) textBoss->SetActive(true);
    SetDialog2();
    startCheckTime = false;
}

void BossController::Rotate() {
    engine::Transform& body = animator->GetTransform();
    engine::Tweens::Rotate(body, {10, -180, 0}, 1.0f);
    engine::Tweens::Move(body, Hub().levelController->posStartBoss->Position(), 1.0f);
}

void BossController::SetRotaate() {
    engine::JobManager::Run(IeSetRotate());
}

engine::Routine BossController::IeBossLa() {
    Sounds().PlayOneShot(SoundType::BossLa, 1.0f, false);
    co_await WaitUtils::Wait0p8Sec;
}

engine::Routine BossController::IeSetRadomMat() {
    // Jobs outlive components: stop once the boss is gone.
    const engine::Ref<BossController> self(this);
    while (self) {
        const GameConfig& config = Config();
        SetMat(engine::Random::Range(0, 2) == 1 ? config.bossAngry : config.bossNormal);
        co_await WaitUtils::Wait1Sec;
    }
}

engine::Routine BossController::IeSetRotate() {
    const engine::Ref<BossController> self(this);
    co_await WaitUtils::Wait1Sec;
    if (!self) co_return;
    engine::Transform& body = animator->GetTransform();
    if (body.LocalEulerAngles().y == 270.0f) body.SetLocalRotation(engine::math::Euler(kStartEuler));
}
