#pragma once

// Raw Bullet stepping the bodies of a built game world, the peer of the level's frames: a
// btDiscreteDynamicsWorld mirroring every body and enabled collider of the world (shapes, poses,
// masses, kinematic flags and joints; bodies with collision detection off never pair, as in the
// engine), its kinematic bodies driven by poses given to each step. The poses are composed as the
// physics world composes them, by its own functions.

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_internal.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "support/raw_bullet.hpp"

namespace bench_support {

using engine::bullet::ColliderPose;
using engine::bullet::Compose;
using engine::bullet::Damping;
using engine::bullet::JointBasis;
using engine::bullet::Pose;
using engine::bullet::Relative;
using engine::bullet::WorldPose;

// --- what the raw peer mirrors, read from a built game world

// A joint's frame in the unscaled frames of its two bodies' transforms, as it is before the first
// step (when the engine captures its rest pose).
struct JointRest {
    const engine::RigidBody* own;
    const engine::RigidBody* connected;
    Pose ownFrame;
    Pose connectedFrame;
    float swing1, swing2, twist;
};

inline std::vector<JointRest> CaptureJointRests(engine::World& world) {
    std::vector<JointRest> rests;
    for (engine::CharacterJoint* j : world.FindAll<engine::CharacterJoint>()) {
        const engine::RigidBody* own = j->Owner().GetComponent<engine::RigidBody>();
        const engine::RigidBody* other = j->ConnectedBody();
        if (!j->IsActiveAndEnabled() || !own || !other || own == other) continue;
        const engine::Transform& t = j->GetTransform();
        const Pose frame{t.TransformPoint(j->Anchor()), t.Rotation() * JointBasis(j->Axis(), j->SwingAxis())};
        rests.push_back({own, other, Relative(WorldPose(t), frame),
                         Relative(WorldPose(other->GetTransform()), frame), j->SwingLimit1(),
                         j->SwingLimit2(), j->TwistLimit()});
    }
    return rests;
}

// A collider's shape at its world scale, as the collider makes it, with the volume its body's mass
// is shared by.
struct MadeShape {
    std::unique_ptr<btConvexShape> shape;
    float volume;
};

inline MadeShape MakeShape(const engine::Collider& c) {
    const engine::Vector3 s = glm::abs(c.GetTransform().LossyScale());
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
        const engine::Vector3 size = glm::abs(box->Size() * s);
        return {std::make_unique<btBoxShape>(Bt(size * 0.5f)), size.x * size.y * size.z};
    }
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&c)) {
        const float r = std::abs(sphere->Radius()) * std::max({s.x, s.y, s.z});
        return {std::make_unique<btSphereShape>(r), 4.0f / 3.0f * std::numbers::pi_v<float> * r * r * r};
    }
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&c)) {
        const int along = static_cast<int>(capsule->Direction());
        const float r = std::abs(capsule->Radius()) * std::max(s[(along + 1) % 3], s[(along + 2) % 3]);
        const float straight = std::max(std::abs(capsule->Height()) * s[along] - 2.0f * r, 0.0f);
        const float volume = std::numbers::pi_v<float> * r * r * (straight + 4.0f / 3.0f * r);
        switch (capsule->Direction()) {
            case engine::CapsuleCollider::Axis::X:
                return {std::make_unique<btCapsuleShapeX>(r, straight), volume};
            case engine::CapsuleCollider::Axis::Z:
                return {std::make_unique<btCapsuleShapeZ>(r, straight), volume};
            case engine::CapsuleCollider::Axis::Y:
                break;
        }
        return {std::make_unique<btCapsuleShape>(r, straight), volume};
    }
    throw std::runtime_error("a collider kind the raw peer does not mirror on '" + c.Owner().Name() + "'");
}

// The body a collider belongs to: the nearest enabled one on its object or above.
inline const engine::RigidBody* BodyOf(const engine::Collider& c) {
    for (const engine::Transform* t = &c.GetTransform(); t; t = t->Parent())
        if (const auto* body = t->Owner().GetComponent<engine::RigidBody>();
            body && body->IsActiveAndEnabled())
            return body;
    return nullptr;
}

// What the built world holds, counted for the report.
struct Inventory {
    int dynamicBodies = 0;
    int kinematicBodies = 0;
    int bodiesWithoutDetection = 0;
    int staticColliders = 0;
    int triggers = 0;
    int joints = 0;
};

// --- raw Bullet

class RawBulletLevel {
  public:
    // Mirrors `world` as it is now; `rests` were captured before its first frame.
    RawBulletLevel(engine::World& world, const std::vector<JointRest>& rests)
        : dispatcher(&configuration), dynamics(&dispatcher, &broadphase, &solver, &configuration) {
        engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(world);
        dynamics.setGravity(Bt(physics.Gravity()));

        std::vector<engine::Collider*> colliders;
        for (engine::Collider* c : world.FindAll<engine::Collider>())
            if (c->IsActiveAndEnabled()) colliders.push_back(c);
        // Bullet's groups below stand for the engine's pair rules only while no pair of the layers
        // these colliders are on is switched off (the projectiles' layers are, but none is here).
        std::set<int> layers;
        for (const engine::Collider* c : colliders) layers.insert(c->Owner().Layer());
        for (int a : layers)
            for (int b : layers)
                if (!physics.Matrix().Collide(a, b))
                    throw std::runtime_error(
                        "the layer matrix has a pair of the level's layers switched off: "
                        "not mirrored");

        std::map<const engine::RigidBody*, std::vector<const engine::Collider*>> solids;
        for (const engine::Collider* c : colliders) {
            const engine::RigidBody* body = BodyOf(*c);
            if (c->IsTrigger()) {
                AddTrigger(*c, body);
            } else if (body) {
                solids[body].push_back(c);
            } else {
                AddStatic(*c);
            }
        }
        for (engine::RigidBody* b : world.FindAll<engine::RigidBody>())
            if (b->IsActiveAndEnabled()) AddBody(*b, solids[b]);
        for (const JointRest& rest : rests) AddJoint(rest);
    }

    ~RawBulletLevel() {
        for (auto& c : constraints) dynamics.removeConstraint(c.get());
        for (auto& body : rigidBodies) dynamics.removeRigidBody(body.get());
        for (auto& object : objects) dynamics.removeCollisionObject(object.get());
    }
    RawBulletLevel(const RawBulletLevel&) = delete;
    RawBulletLevel& operator=(const RawBulletLevel&) = delete;

    // The engine bodies whose transform poses drive the kinematic raw bodies, in the order Step takes
    // them; valid while the mirrored world lives.
    const std::vector<const engine::RigidBody*>& KinematicSources() const { return kinematicSources; }
    const Inventory& Counts() const { return inventory; }
    int OverlappingPairs() { return dynamics.getPairCache()->getNumOverlappingPairs(); }

    // One fixed step of `dt` with the kinematic bodies where the animator put their transforms. Not inlined,
    // so that a profiler can count it apart.
    [[gnu::noinline]] void Step(const std::vector<Pose>& transformPoses, float dt) {
        for (size_t i = 0; i < kinematics.size(); ++i)
            kinematics[i].motion->setWorldTransform(
                engine::bullet::ToBullet(Compose(transformPoses[i], kinematics[i].centre)));
        dynamics.stepSimulation(dt, 0);
    }

  private:
    struct Kinematic {
        btDefaultMotionState* motion;
        Pose centre;  // of mass, in the body's transform frame
    };

    // Kinematic, without contact response: it reports every collider it overlaps.
    void AddTrigger(const engine::Collider& c, const engine::RigidBody* body) {
        btCollisionShape* shape = Keep(MakeShape(c).shape);
        auto& object = objects.emplace_back(std::make_unique<btCollisionObject>());
        object->setCollisionShape(shape);
        object->setWorldTransform(engine::bullet::ToBullet(ColliderPose(c)));
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        object->forceActivationState(DISABLE_DEACTIVATION);
        const bool detect = !body || body->DetectCollisions();
        dynamics.addCollisionObject(object.get(), btBroadphaseProxy::SensorTrigger,
                                    detect ? btBroadphaseProxy::AllFilter : 0);
        ++inventory.triggers;
    }

    // A static body of mass 0: asleep, in Bullet's static group.
    void AddStatic(const engine::Collider& c) {
        btCollisionShape* shape = Keep(MakeShape(c).shape);
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = engine::bullet::ToBullet(ColliderPose(c));
        auto& body = rigidBodies.emplace_back(std::make_unique<btRigidBody>(info));
        dynamics.addRigidBody(body.get());
        ++inventory.staticColliders;
    }

    void AddBody(const engine::RigidBody& b, const std::vector<const engine::Collider*>& parts) {
        const Pose pose = WorldPose(b.GetTransform());
        const float mass = std::max(b.Mass(), 1e-6f);
        btCollisionShape* shape = nullptr;
        btVector3 inertia(0, 0, 0);
        Pose centre;
        if (parts.empty()) {
            shape = Keep(std::make_unique<btEmptyShape>());
        } else if (parts.size() == 1) {
            centre = Relative(pose, ColliderPose(*parts.front()));
            shape = Keep(MakeShape(*parts.front()).shape);
            shape->calculateLocalInertia(mass, inertia);
        } else {
            // Parts weigh by their volume; the body's frame moves to their centre of mass.
            auto compound = std::make_unique<btCompoundShape>();
            std::vector<btScalar> masses;
            float volume = 0;
            for (const engine::Collider* c : parts) {
                MadeShape made = MakeShape(*c);
                compound->addChildShape(engine::bullet::ToBullet(Relative(pose, ColliderPose(*c))),
                                        Keep(std::move(made.shape)));
                masses.push_back(made.volume);
                volume += made.volume;
            }
            for (btScalar& m : masses)
                m = volume > 0 ? m / volume * mass : mass / static_cast<float>(masses.size());
            btTransform principal;
            compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
            for (int i = 0; i < compound->getNumChildShapes(); ++i)
                compound->updateChildTransform(i, principal.inverseTimes(compound->getChildTransform(i)),
                                               false);
            compound->recalculateLocalAabb();
            const btQuaternion q = principal.getRotation();
            centre = {{principal.getOrigin().x(), principal.getOrigin().y(), principal.getOrigin().z()},
                      engine::Quaternion(q.w(), q.x(), q.y(), q.z())};
            shape = Keep(std::move(compound));
        }
        centres[&b] = centre;

        const bool kinematic = b.IsKinematic();
        btDefaultMotionState* motion = nullptr;
        if (kinematic)
            motion = motions
                         .emplace_back(std::make_unique<btDefaultMotionState>(
                             engine::bullet::ToBullet(Compose(pose, centre))))
                         .get();
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, motion, shape,
                                                      kinematic ? btVector3(0, 0, 0) : inertia);
        info.m_startWorldTransform = engine::bullet::ToBullet(Compose(pose, centre));
        info.m_linearDamping = Damping(b.Drag());
        info.m_angularDamping = Damping(b.AngularDrag());
        auto& body = rigidBodies.emplace_back(std::make_unique<btRigidBody>(info));
        bulletBodies[&b] = body.get();
        if (kinematic) {
            body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
            body->setActivationState(DISABLE_DEACTIVATION);
            kinematics.push_back({motion, centre});
            kinematicSources.push_back(&b);
            ++inventory.kinematicBodies;
        } else {
            ++inventory.dynamicBodies;
        }
        if (!b.UseGravity()) body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        if (b.GetCollisionDetection() == engine::CollisionDetection::Continuous && !parts.empty()) {
            btVector3 low, high;
            shape->getAabb(btTransform::getIdentity(), low, high);
            const btVector3 half = (high - low) * 0.5f;
            const float radius = half[half.minAxis()];
            body->setCcdMotionThreshold(radius);
            body->setCcdSweptSphereRadius(0.8f * radius);
        }
        // Bullet's default groups already keep static and kinematic bodies apart; a body with
        // collision detection off stays in the broadphase and pairs with nothing.
        const bool dynamic = !kinematic;
        const int group = dynamic ? btBroadphaseProxy::DefaultFilter : btBroadphaseProxy::StaticFilter;
        const int mask = !b.DetectCollisions() ? 0
                         : dynamic             ? btBroadphaseProxy::AllFilter
                                   : btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter;
        dynamics.addRigidBody(body.get(), group, mask);
        if (!b.DetectCollisions()) ++inventory.bodiesWithoutDetection;
        if (dynamic) {
            body->setLinearVelocity(Bt(b.Velocity()));
            body->setAngularVelocity(Bt(b.AngularVelocity()));
        }
    }

    // The cone is held by the parent bone, the frames relative to the centres of mass.
    void AddJoint(const JointRest& rest) {
        auto own = bulletBodies.find(rest.own);
        auto other = bulletBodies.find(rest.connected);
        if (own == bulletBodies.end() || other == bulletBodies.end()) return;
        const Pose ownFrame = Relative(centres.at(rest.own), rest.ownFrame);
        const Pose connectedFrame = Relative(centres.at(rest.connected), rest.connectedFrame);
        auto& cone = constraints.emplace_back(std::make_unique<btConeTwistConstraint>(
            *other->second, *own->second, engine::bullet::ToBullet(connectedFrame),
            engine::bullet::ToBullet(ownFrame)));
        cone->setLimit(glm::radians(rest.swing2), glm::radians(rest.swing1), glm::radians(rest.twist));
        dynamics.addConstraint(cone.get(), true);
        ++inventory.joints;
    }

    template <class Shape>
    btCollisionShape* Keep(std::unique_ptr<Shape> shape) {
        return shapes.emplace_back(std::move(shape)).get();
    }

    btDefaultCollisionConfiguration configuration{engine::PhysicsWorld::CollisionSettings()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld dynamics;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btDefaultMotionState>> motions;
    std::vector<std::unique_ptr<btRigidBody>> rigidBodies;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btConeTwistConstraint>> constraints;
    std::map<const engine::RigidBody*, btRigidBody*> bulletBodies;
    std::map<const engine::RigidBody*, Pose> centres;
    std::vector<Kinematic> kinematics;
    std::vector<const engine::RigidBody*> kinematicSources;
    Inventory inventory;
};

// The raw world of a game run through its warm-up, and the kinematic poses of the frames after it:
// entry f holds the transforms' world poses that frame f left, which the next step reads.

}  // namespace bench_support
