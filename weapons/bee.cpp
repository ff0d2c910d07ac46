/*
 * Plugs the bee projectile into the shared launch routine and restores the model which that
 * routine hides.
 */
#include "weapons/bee.hpp"

#include "engine/scene/scene_object.hpp"
#include "weapons/bee_bullet.hpp"
#include "weapons/launch_routine.hpp"

void Bee::OnAttack() {
    StartAttack();
}

void Bee::SetFingerUp() {
    Weapon::SetFingerUp();
    mesh->SetActive(true);
}

engine::Routine Bee::IeAttack() {
    return IeLaunch<BeeBullet>(*this, BulletType::Bee);
}
