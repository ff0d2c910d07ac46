#include "weapons/raycast_shooter_test.hpp"

#include "engine/physics/physics_world.hpp"

bool RaycastShooterTest::Shoot(engine::Vector3 origin, engine::Vector3 direction) {
    return engine::PhysicsWorld::Current().CastRay(origin, direction, kReach, layers);
}
