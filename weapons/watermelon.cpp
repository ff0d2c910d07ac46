/*
 * Connects the watermelon to the shared launch routine: StartAttack runs IeAttack as a job, and
 * finger up ends that job.
 */
#include "weapons/watermelon.hpp"

#include "engine/scene/scene_object.hpp"
#include "weapons/launch_routine.hpp"
#include "weapons/water_melon_bullet.hpp"

void Watermelon::OnAttack() {
    StartAttack();
}

void Watermelon::SetFingerUp() {
    Weapon::SetFingerUp();
    mesh->SetActive(true);
}

engine::Routine Watermelon::IeAttack() {
    return IeLaunch<WaterMelonBullet>(*this, BulletType::WaterMelon);
}
