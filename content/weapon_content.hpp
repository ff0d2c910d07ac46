#pragma once

#include <array>
#include <string_view>

namespace engine {
class SceneObject;
class Transform;
class World;
}  // namespace engine

class ContentCatalog;

namespace content {

// The effect templates, in EffectType order from NongSung: each a small particle effect that
// removes itself.
inline constexpr std::array<std::string_view, 6> kEffectTemplates{
    "NongSung", "LightingBoss", "RocketExplosion", "Hit", "NemDua", "BeeHit"};
// The projectile templates, in BulletType order from Ak: each a small model with a trigger collider
// and the plain Bullet; those that fly by physics have a body.
inline constexpr std::array<std::string_view, 5> kProjectileTemplates{"Ak", "Rocket", "WaterMelon",
                                                                      "VampireBullet", "Bee"};
// The rifle's tracer: a short bright line.
inline constexpr std::string_view kRayTrailTemplate = "PrefabRayTrail";

// Registers the effect, projectile and tracer templates in the world's template registry and
// their names in the catalog.
void AddWeaponTemplates(engine::World& world, ContentCatalog& catalog);

// The rifle, at the origin of `parent` (the weapon manager places it at the level's start point)
// and looking along +z: an object named "Ak" with the Ak component, its animator (states "Idle"
// and "ShotAk", a recoil kick, entered on the "ShotAk" trigger and left on "Idle") and a
// RotateTarget; below it the model `mesh` (stock, body, grip, magazine, handguard, barrel), the
// barrel carrying the sensor that looks for the boss's layers 20 units ahead, and the muzzle
// "posFire". Needs the tracer template of AddWeaponTemplates.
engine::SceneObject& BuildAk(engine::World& world, engine::Transform* parent);

}  // namespace content
