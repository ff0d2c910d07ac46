#pragma once

namespace engine {
class SceneObject;
class Transform;
class World;
}  // namespace engine

namespace content {

// The four launchers, each at the origin of `parent` (the weapon manager places it at the level's
// start point) and looking along +z: an object named after its weapon type with its launcher
// component, an animator (states "Idle" and "ShotAk": a wind-up of the model for the 0.2 s before
// the first launch, entered on the "ShotAk" trigger and left on "Idle") and a RotateTarget; below it
// the model `mesh`, hidden while the launcher fires, and the muzzle "posFire". Their projectiles
// meet the floor by its layer, so building one puts the floor (the object tagged "Ground") on the
// Ground layer.

// "Rocket": a launch tube with a rocket in it.
engine::SceneObject& BuildRocket(engine::World& world, engine::Transform* parent);
// "Bee": a hive with a bee at its door.
engine::SceneObject& BuildBee(engine::World& world, engine::Transform* parent);
// "VampireTeeth": a big set of teeth.
engine::SceneObject& BuildVampire(engine::World& world, engine::Transform* parent);
// "WaterMelon": a watermelon held to be thrown.
engine::SceneObject& BuildWatermelon(engine::World& world, engine::Transform* parent);

}  // namespace content
