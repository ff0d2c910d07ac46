#include "weapons/electronic.hpp"

#include <string>

#include "boss/boss_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "sound/sound_controller.hpp"
#include "weapons/object_pooler.hpp"

void Electronic::OnCreate() {
    SetDischarge(false);
}

void Electronic::OnAttack() {
    StartAttack();
}

engine::Routine Electronic::IeAttack() {
    co_await engine::WaitForSeconds{kLeadIn};
    boltEffect->endPointObject = reach.Boss().lightingObj;
    for (;;) {
        BossController& boss = reach.Boss();
        SoundController::Required().PlayOneShot(SoundType::Electric, 1.0f, false);
        SetDischarge(true);
        // Shaped now, so the zap's first frame shows the bolt where the boss is.
        boltEffect->Regenerate();
        boss.SetActiveLighting(true);
        const engine::Vector3 end = boltEffect->endPointObject->GetTransform().Position();
        reach.Pooler().SpawnEffect(EffectType::LightingBoss, end - engine::Vector3(0, kShockDrop, 0),
                                   nullptr);
        boss.nextHitPoint = end;
        CountShot();
        boss.TakeDamage(weaponData->damage, true, false);
        boss.ragdollToggle->AddForce(reach.Config().forceElectronic);
        co_await engine::WaitForSeconds{kZap};
        fx->SetActive(false);
        reach.Boss().SetActiveLighting(false);
        reach.Boss().fxLightingDot->SetActive(false);
        boltEffect->Owner().SetActive(false);
        co_await engine::WaitForSeconds{weaponData->fireRate};
    }
}

void Electronic::SetFingerUp() {
    Weapon::SetFingerUp();
    SetDischarge(false);
    BossController& boss = reach.Boss();
    boss.SetActiveLighting(false);
    boss.fxLightingDot->SetActive(false);
}

void Electronic::SetDischarge(bool on) {
    fx->SetActive(on);
    boltEffect->Owner().SetActive(on);
}
