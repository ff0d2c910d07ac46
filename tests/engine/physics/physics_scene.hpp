/*
 * Provides the shared ground for the physics tests: a fixture that builds simple objects and
 * advances the world by whole fixed steps, and a component that stores what contact and trigger
 * callbacks report. A test builds its scene, runs some steps, then reads transforms, bodies or
 * recorders.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "support/engine_fixture.hpp"

namespace physics_test {

// Notes every contact and trigger its object is told of.
class ContactRecorder : public engine::Component {
  public:
    void OnContact(const engine::Contact& contact) override {
        Seen seen{contact.other, contact.otherBody, contact.relativeVelocity, {}};
        // Copies the points into the record's own storage, so tests can read them long after the
        // callback has returned.
        seen.points.assign(contact.points.begin(), contact.points.end());
        contacts.push_back(seen);
    }
    void OnTrigger(engine::Collider& other) override { triggers.push_back(&other); }

    // The pointers are not owned and do not keep their targets alive, so after a destruction they
    // are fit for comparing at most. The body is null when the other side has none, as with a
    // plain floor.
    struct Seen {
        engine::Collider* other;
        engine::RigidBody* otherBody;
        engine::Vector3 relativeVelocity;
        std::vector<engine::ContactPoint> points;
    };
    std::vector<Seen> contacts;
    std::vector<engine::Collider*> triggers;
};

// A world stepped one fixed step per frame, with helpers to build simple scenes.
class PhysicsTest : public testing_support::EngineFixture {
  protected:
    engine::PhysicsWorld& Physics() { return engine::PhysicsWorld::Of(World()); }
    float StepTime() { return World().Clock().fixedDeltaTime; }
    // Each frame lasts exactly one fixed step, so n frames give n steps.
    void Steps(int n) { RunFrames(n, StepTime()); }

    engine::SceneObject& Box(const std::string& name, engine::Vector3 centre, engine::Vector3 size,
                             int layer = 0) {
        engine::SceneObject& obj = World().CreateObject(name);
        obj.SetLayer(layer);
        obj.GetTransform().SetPosition(centre);
        obj.AddComponent<engine::BoxCollider>(size);
        return obj;
    }
    // The 20 x 20 top face of the floor is at y = 0.
    engine::SceneObject& Floor() { return Box("floor", {0, -0.5f, 0}, {20, 1, 20}); }
    engine::SceneObject& Ball(const std::string& name, engine::Vector3 centre, float radius = 0.5f,
                              float mass = 1) {
        engine::SceneObject& obj = World().CreateObject(name);
        obj.GetTransform().SetPosition(centre);
        obj.AddComponent<engine::RigidBody>(mass);
        obj.AddComponent<engine::SphereCollider>(radius);
        return obj;
    }
    // Dereferenced unchecked, so the object must have a body. The collider lookup below likewise
    // needs one, and suits objects with a single collider.
    static engine::RigidBody& Body(engine::SceneObject& obj) {
        return *obj.GetComponent<engine::RigidBody>();
    }
    static engine::Collider& Shape(engine::SceneObject& obj) { return *obj.GetComponent<engine::Collider>(); }
};

}  // namespace physics_test
