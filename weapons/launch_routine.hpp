#pragma once

#include "engine/routine/routine.hpp"
#include "vocab/game_enums.hpp"
#include "weapons/weapon.hpp"

class Bullet;

// The launchers' attack, as a job: after 0.2 s, and then every fireRate s, the model is hidden and
// one projectile of `type` leaves the muzzle with the launcher's aim and its damage. The model
// shows again for the instant between two launches; the finger up shows it for good. `as` checks
// that the template carries the launcher's projectile class (std::bad_cast otherwise).
// The routine itself is Weapon::IeLaunchProjectiles.
template <class Projectile>
engine::Routine IeLaunch(Weapon& launcher, BulletType type) {
    return launcher.IeLaunchProjectiles(type, [](Bullet& b) -> Bullet& { return dynamic_cast<Projectile&>(b); });
}
