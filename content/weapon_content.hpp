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
// The projectile templates, in BulletType order from Ak: each a small model with its projectile class
// and a collider on the projectile layer. The plain bullet, the rocket and the watermelon fly by
// their transforms and touch through trigger volumes; the teeth and the bee are bodies that physics
// flies and that collide.
inline constexpr std::array<std::string_view, 5> kProjectileTemplates{"Ak", "Rocket", "WaterMelon",
                                                                      "VampireBullet", "Bee"};
// The broken watermelon the watermelon leaves on the boss: a holder with the two halves
// `melonLeft` and `melonRight`, bodies that fall on the fragment layer.
inline constexpr std::string_view kWaterMelonBreakTemplate = "WaterMelonBreak";

// Layers beyond the scene's named ones. The projectiles meet only the boss's layers and the Ground
// layer, so they pass the arena's walls (the front wall stands between the player's weapons and
// the boss); the watermelon's halves meet the arena and not the boss, so they come down on the floor.
inline constexpr int kProjectileLayer = 8;
inline constexpr int kFragmentLayer = 9;
// The rifle's tracer: a short bright line.
inline constexpr std::string_view kRayTrailTemplate = "PrefabRayTrail";

// Registers the effect, projectile and tracer templates in the world's template registry and
// their names in the catalog, and sets up what the projectile and fragment layers meet.
void AddWeaponTemplates(engine::World& world, ContentCatalog& catalog);
// What the projectile and fragment layers meet, in the world's physics.
void SetUpProjectileLayers(engine::World& world);

// The rifle, at the origin of `parent` (the weapon manager places it at the level's start point)
// and looking along +z: an object named "Ak" with the Ak component, its animator (states "Idle"
// and "ShotAk", a recoil kick, entered on the "ShotAk" trigger and left on "Idle") and a
// RotateTarget; below it the model `mesh` (stock, body, grip, magazine, handguard, barrel), the
// barrel carrying the sensor that looks for the boss's layers 20 units ahead, and the muzzle
// "posFire". Needs the tracer template of AddWeaponTemplates.
engine::SceneObject& BuildAk(engine::World& world, engine::Transform* parent);

}  // namespace content
