/*
 * Connects the rocket to the shared launch routine: StartAttack runs IeAttack as a job, and finger
 * up ends that job.
 */
#include "weapons/rocket.hpp"

#include "engine/scene/scene_object.hpp"
#include "weapons/launch_routine.hpp"
#include "weapons/rocket_bullet.hpp"

void Rocket::OnAttack() {
    StartAttack();
}

void Rocket::SetFingerUp() {
    Weapon::SetFingerUp();
    mesh->SetActive(true);
}

engine::Routine Rocket::IeAttack() {
    return IeLaunch<RocketBullet>(*this, BulletType::Rocket);
}
