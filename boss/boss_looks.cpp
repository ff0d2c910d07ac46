/*
 * Changes the boss's appearance by writing material slot 0 or by trading the body for the
 * skeleton. SetStage and Flash both write that slot through Set and the last write wins, so the
 * flashing job has to be killed before a stage look can last.
 */
#include "boss/boss_looks.hpp"

#include <stdexcept>

#include "boss/boss_controller.hpp"
#include "core/utils/wait_utils.hpp"
#include "engine/render/skinned_mesh_renderer.hpp"
#include "engine/time/random.hpp"
#include "vocab/game_config.hpp"

using Tallfern::Core::Runtime::Utils::WaitUtils;

void BossLooks::Set(const std::shared_ptr<engine::Material>& mat) const {
    auto& renderer =
        BossController::Need(boss.bossMesh->GetComponent<engine::SkinnedMeshRenderer>(), "a skinned body");
    if (renderer.MaterialSlots().empty()) throw std::out_of_range("the boss's body has no material slot");
    renderer.SetMaterial(0, mat);
}

void BossLooks::SetStage(float ratio) const {
    const GameConfig& config = BossController::Config();
    // Kept in float so the stage boundaries fall exactly where whole percentages put them.
    const float lost = (1.0f - ratio) * 100.0f;
    // With 70 of 100 left, the ratio 0.7 gives about 30 lost and picks boss25; exactly 25 lost
    // belongs to boss25 too. At 100 lost no branch matches and the material stays.
    if (lost < 25.0f) {
        Set(config.bossNormal);
    } else if (lost < 50.0f) {
        Set(config.boss25);
    } else if (lost < 75.0f) {
        Set(config.boss50);
    } else if (lost < 100.0f) {
        Set(config.boss75);
    }
}

void BossLooks::SetLighting(bool isActive) const {
    boss.bossMesh->SetActive(!isActive);
    boss.skeletonMesh->SetActive(isActive);
}

// Loops until its job is killed. It takes the controller because a temporary view would be gone by
// the time the routine resumes.
engine::Routine BossLooks::Flash(BossController& boss) {
    for (;;) {
        const GameConfig& config = BossController::Config();
        BossLooks(boss).Set(engine::Random::Range(0, 2) == 1 ? config.bossAngry : config.bossNormal);
        co_await WaitUtils::Wait1Sec;
    }
}
