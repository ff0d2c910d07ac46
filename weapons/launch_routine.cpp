/*
 * Drives the launchers' repeated fire. The routine waits, then alternates LaunchOne with a pause
 * of fireRate; LaunchOne spawns the projectile at the muzzle, checks its class, and only then
 * turns and arms it. A missing GameManager or a template without a Bullet throws std::logic_error.
 */
#include "weapons/launch_routine.hpp"

#include <stdexcept>
#include <string>

#include "engine/scene/scene_object.hpp"
#include "game/game_manager.hpp"
#include "weapons/bullet.hpp"
#include "weapons/object_pooler.hpp"
#include "weapons/weapon.hpp"

namespace {

// One launch. Kept out of the routine: clang's fuzzing build cannot compile a coroutine whose body
// throws.
void LaunchOne(Weapon& launcher, BulletType type, Bullet& (*as)(Bullet&)) {
    launcher.mesh->SetActive(false);
    GameManager* manager = GameManager::Instance();
    if (!manager) throw std::logic_error("no GameManager in the scene");
    const engine::Vector3 muzzle = launcher.posFire->Position();
    Bullet* spawned = manager->pooler->SpawnBullet(type, muzzle, nullptr);
    if (!spawned)
        throw std::logic_error("the projectile template of type " + std::string(EnumName(type)) +
                               " has no Bullet");
    Bullet& projectile = as(*spawned);
    projectile.GetTransform().SetLocalEulerAngles(launcher.GetTransform().LocalEulerAngles());
    // Comes after the spawn has placed the projectile, since Bullet::SetInfo aims from its
    // position. The muzzle position is passed as the `rotate` argument, which the base does not
    // use.
    projectile.SetInfo(launcher.weaponData->damage, muzzle);
}

}  // namespace

engine::Routine Weapon::IeLaunchProjectiles(BulletType type, Bullet& (*as)(Bullet&)) {
    Weapon& launcher = *this;
    co_await engine::WaitForSeconds{0.2f};
    for (;;) {
        LaunchOne(launcher, type, as);
        co_await engine::WaitForSeconds{launcher.weaponData->fireRate};
        // No wait follows before the next LaunchOne hides the model again.
        launcher.mesh->SetActive(true);
    }
}
