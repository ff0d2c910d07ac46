/*
 * Turns a press of finger 0 into a ray cast from the main camera and records the outcome. It
 * listens to touch input only while enabled; without a main camera a press is not counted as a
 * shot.
 */
#include "weapons/raycast_shooter_test.hpp"

#include "engine/input/touch_input.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/world.hpp"

bool RaycastShooterTest::Shoot(engine::Vector3 origin, engine::Vector3 direction) {
    ++shots;
    lastHit = engine::PhysicsWorld::Current().CastRay(origin, direction, kReach, layers);
    return lastHit;
}

void RaycastShooterTest::OnEnabled() {
    engine::World::Current().GetOrAddSystem<engine::TouchInput>().AddListener(*this);
}

void RaycastShooterTest::OnDisabled() {
    // Looks the input system up without creating it; when there is none, there is no listener to
    // remove.
    if (auto* input = engine::World::Current().GetSystem<engine::TouchInput>()) input->RemoveListener(*this);
}

void RaycastShooterTest::OnFingerDown(const engine::Finger& finger) {
    // The primary button is finger 0.
    if (finger.index != 0) return;
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    const engine::Ray ray = camera->ScreenPointToRay({finger.screenPosition, 0});
    Shoot(ray.origin, ray.direction);
}
