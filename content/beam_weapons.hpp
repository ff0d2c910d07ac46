#pragma once

namespace engine {
class SceneObject;
class Transform;
class World;
}  // namespace engine

namespace content {

// The pistol, the flamethrower and the electric gun, each at the origin of `parent` (the weapon
// manager places them at the level's start point) and looking along +z, built as the rifle is: an
// object named after its weapon type with its weapon component, an animator (states "Idle" and
// "ShotAk", entered on the triggers of the same names) and a RotateTarget; below it the model
// `mesh`, a sensor host and the muzzle "posFire".

// "Pistol": slide, frame, grip, trigger guard, hammer and sights; every shot kicks the model back
// and racks the slide. Its barrel's sensor looks for the boss's layers 20 units ahead. Needs the
// tracer template of AddWeaponTemplates; its shot clip is set by the scene.
engine::SceneObject& BuildPistol(engine::World& world, engine::Transform* parent);

// "Fire": twin fuel tanks with a gauge facing the player, a hose, the tube with its heat shield and
// a flared nozzle with a pilot light, and the flames `hotFireGunFx` (a white-hot core) and
// `fireGunFx` (the billowing flame) at the nozzle, off until it fires. The nozzle's sensor sweeps
// a sphere as far as the flame reaches; the model rumbles while it fires.
engine::SceneObject& BuildFlame(engine::World& world, engine::Transform* parent);

// "Electric": a body with a glowing charge window facing the player, side capacitors, copper coils
// round a rod and a glowing tip; the discharge `fx` at the tip and the bolt `boltEffect` from the
// tip to whatever end point the gun gives it, both off until it zaps. The model buzzes and the tip
// pulses while it fires.
engine::SceneObject& BuildElectronic(engine::World& world, engine::Transform* parent);

}  // namespace content
