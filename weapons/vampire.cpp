/*
 * Connects the vampire teeth to the shared launch routine: StartAttack runs IeAttack as a job, and
 * finger up ends that job.
 */
#include "weapons/vampire.hpp"

#include "engine/scene/scene_object.hpp"
#include "weapons/launch_routine.hpp"
#include "weapons/vampire_bullet.hpp"

void Vampire::OnAttack() {
    StartAttack();
}

void Vampire::SetFingerUp() {
    Weapon::SetFingerUp();
    mesh->SetActive(true);
}

engine::Routine Vampire::IeAttack() {
    return IeLaunch<VampireBullet>(*this, BulletType::VampireBullet);
}
