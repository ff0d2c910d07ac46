#include "engine/physics/physics_world.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/character_joint.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world_internal.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/transform.hpp"

// The world's set-up and its fixed step; what joins and leaves it, its contact report and its queries
// have sources of their own.

namespace engine {

using namespace bullet;

// Bullet asks this when it adds a pair to its cache. A setting that changes the answer therefore
// needs the objects taken out and put back, as SetLayersCollide does.
struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return PairAllowed(*a, *b);
    }
};

btDefaultCollisionConstructionInfo PhysicsWorld::CollisionSettings() {
    btDefaultCollisionConstructionInfo info;
    constexpr int kPooledPairs = 256;
    info.m_defaultMaxPersistentManifoldPoolSize = kPooledPairs;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kPooledPairs;
    return info;
}

// The dynamics world borrows the dispatcher, broadphase, solver and configuration by raw pointer,
// so they have to be there before it and outlive it.
PhysicsWorld::PhysicsWorld()
    : pairFilter(std::make_unique<PairFilter>()),
      configuration(std::make_unique<btDefaultCollisionConfiguration>(CollisionSettings())),
      dispatcher(std::make_unique<btCollisionDispatcher>(configuration.get())),
      broadphase(std::make_unique<btDbvtBroadphase>()),
      solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      dynamics(std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                         configuration.get())) {
    dynamics->setGravity(btVector3(0, -9.81f, 0));
    dynamics->getPairCache()->setOverlapFilterCallback(pairFilter.get());
    // Parts of a compound may sit on different layers.
    gCompoundChildShapePairCallback = &ChildShapesMayTouch;
    // Both hooks are global to Bullet rather than set per world, so ChildShapesMayTouch finds the
    // matrix through the collider's own world.
    gCompoundCompoundChildShapePairCallback = &ChildShapesMayTouch;
}

// Takes down joints, then bodies, then colliders: a constraint refers to its two bodies, and a
// body uses its colliders' shapes. Clearing `physics` lets colliders and joints that outlive the
// world be disabled later without calling into it.
PhysicsWorld::~PhysicsWorld() {
    for (CharacterJoint* j : joints) {
        if (j->constraint) dynamics->removeConstraint(j->constraint.get());
        j->constraint.reset();
        j->restCaptured = false;
        j->physics = nullptr;
    }
    for (RigidBody* b : bodies) {
        if (b->body) dynamics->removeRigidBody(b->body.get());
        b->body.reset();
        b->ownShape.reset();
        b->solids.clear();
        b->triggers.clear();
        b->dirty = false;
        b->physics = nullptr;
    }
    for (Collider* c : colliders) {
        // The object points at the shape, so it goes before the shape does.
        RemoveOwnObject(*c);
        c->shape.reset();
        c->body = nullptr;
        c->physics = nullptr;
    }
}

Vector3 PhysicsWorld::Gravity() const {
    return FromBullet(dynamics->getGravity());
}

void PhysicsWorld::SetGravity(Vector3 value) {
    dynamics->setGravity(ToBullet(value));
    // Bullet passes the new gravity on to awake bodies only.
    for (RigidBody* b : bodies)
        if (b->Dynamic() && b->useGravity) b->body->setGravity(ToBullet(value));
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
    matrix.Set(a, b, collide);
    // A body's filter mask is worked out in Rebuild, so every body is queued for one. Objects that
    // belong to a single collider are put back at once, which computes their masks from the
    // changed matrix.
    for (RigidBody* body : bodies) MarkDirty(*body);
    for (Collider* c : colliders) {
        if (!c->object) continue;
        RemoveOwnObject(*c);
        AddOwnObject(*c);
    }
}

// --- the step

void PhysicsWorld::PhysicsStep(World& world, float dt) {
    // The order matters. Syncing builds the Bullet bodies that forces and joints need, and both
    // have to be in place before Bullet steps.
    movedObjects.clear();
    SyncTransforms(&movedObjects);
    ApplyForces();
    ReconcileJoints();
    // The step normally refreshes the moved objects' boxes itself, so they are updated here only
    // when it would use them stale.
    if (!movedObjects.empty() && !StepRefreshesBoxesInTime(dt))
        for (btCollisionObject* object : movedObjects) dynamics->updateSingleAabb(object);
    // With 0 sub-steps Bullet advances once by exactly dt, instead of dividing it into fixed
    // steps.
    dynamics->stepSimulation(dt, 0);
    ++steps;
    // Transforms are written before contacts are reported, so that handlers see the poses after
    // the step.
    WriteBack();
    ReportContacts(world);
}

// A step refreshes every bounding box before it pairs anything, but Bullet sweeps the active swept
// dynamic bodies for their predictive contacts before that, through the boxes as they are; and a
// step too short to count does nothing at all.
bool PhysicsWorld::StepRefreshesBoxesInTime(float dt) const {
    if (!dynamics->getForceUpdateAllAabbs() || btFuzzyZero(dt)) return false;
    for (const RigidBody* b : bodies) {
        // Relies on SyncTransforms having just rebuilt every dirty body, which leaves none in the
        // list without a Bullet body.
        const btRigidBody& body = *b->body;
        if (!body.isStaticOrKinematicObject() && body.isActive() && body.getCcdSquareMotionThreshold() != 0)
            return false;
    }
    return true;
}

// Brings Bullet up to date with the scene. A step passes a list and decides later whether the
// boxes need refreshing. Queries pass none, and each moved object's box is refreshed at once
// because the query is about to search through the boxes.
void PhysicsWorld::SyncTransforms(std::vector<btCollisionObject*>* movedObjects) {
    const auto refresh = [this, movedObjects](btCollisionObject& object) {
        if (movedObjects)
            movedObjects->push_back(&object);
        else
            dynamics->updateSingleAabb(&object);
    };
    // The colliders with objects of their own are listed as they go by, so that the pass that places
    // those objects need not walk every collider again; rebuilding a body keeps its triggers' objects.
    ownObjectColliders.clear();
    for (Collider* c : colliders) {
        const int layer = c->Owner().Layer();
        // A changed layer means new filter bits. A collider with an object of its own is put back
        // to get them; a solid on a body alters the body's combined bits, so the body is rebuilt.
        if (layer != c->layer) {
            c->layer = layer;
            if (c->object) {
                RemoveOwnObject(*c);
                AddOwnObject(*c);
            } else if (c->body) {
                MarkDirty(*c->body);
            }
        }
        if (c->object) ownObjectColliders.push_back(c);
    }
    for (RigidBody* b : dirtyBodies) Rebuild(*b);
    dirtyBodies.clear();
    // Freed only now: a body that used one of these shapes was marked dirty when its collider
    // left, and has been rebuilt without it.
    retiredShapes.clear();

    for (Collider* c : ownObjectColliders) {
        // Only the physics world places its own objects, so the same pose makes the same transform.
        const Pose now = ColliderPose(*c);
        if (now.position == c->objectPosition && now.rotation == c->objectRotation) continue;
        c->objectPosition = now.position;
        c->objectRotation = now.rotation;
        const btTransform pose = ToBullet(now);
        // Different quaternions, such as q and -q, can give the same matrix, and then nothing has
        // moved.
        if (pose == c->object->getWorldTransform()) continue;
        c->object->setWorldTransform(pose);
        refresh(*c->object);
    }
    for (RigidBody* b : bodies) {
        btRigidBody& body = *b->body;
        const Transform& t = *b->transform;
        if (b->kinematic) {
            const btTransform pose = ToBullet(Compose(WorldPose(t), {b->massCentre, b->massRotation}));
            if (!(pose == body.getWorldTransform())) {
                // Bullet takes the kinematic velocity from this move.
                body.setWorldTransform(pose);
                refresh(body);
            }
        } else if (t.LocalPosition() != b->writtenLocalPosition ||
                   t.LocalRotation() != b->writtenLocalRotation) {
            // Moved by hand since the last write-back: teleport.
            const btTransform pose = ToBullet(Compose(WorldPose(t), {b->massCentre, b->massRotation}));
            body.setWorldTransform(pose);
            // Bullet keeps a second pose for interpolation, which would otherwise still hold the
            // old place.
            body.setInterpolationWorldTransform(pose);
            // A sleeping body would stay hanging wherever it was put.
            body.activate(true);
            refresh(body);
            // With the stored poses brought up to date, the next sync does not take the same move
            // for a new one.
            b->bulletPosition = FromBullet(pose.getOrigin());
            b->bulletRotation = FromBullet(pose.getRotation());
            b->writtenLocalPosition = t.LocalPosition();
            b->writtenLocalRotation = t.LocalRotation();
        }
        b->velocityBeforeStep = FromBullet(body.getLinearVelocity());
    }
}

void PhysicsWorld::ApplyForces() {
    for (RigidBody* b : bodies) {
        // Skipping zero also keeps bodies that nobody pushes from being woken.
        if (b->pendingForce == Vector3(0)) continue;
        if (b->Dynamic()) {
            // Bullet clears its forces after every step.
            b->body->applyCentralForce(ToBullet(b->pendingForce));
            // Applying a force does not wake a sleeping body by itself.
            b->body->activate();
        }
        // Cleared for kinematic bodies too, so that a force does not linger and act after the body
        // turns dynamic.
        b->pendingForce = Vector3(0);
    }
}

void PhysicsWorld::WriteBack() {
    if (bodyOrderDirty) {
        // A child's local pose is computed under its parent's new pose.
        std::sort(bodies.begin(), bodies.end(), [](const RigidBody* a, const RigidBody* b) {
            // The ID settles ties, since std::sort leaves equal elements in no particular order.
            return a->depth != b->depth ? a->depth < b->depth : a->GetInstanceID() < b->GetInstanceID();
        });
        bodyOrderDirty = false;
    }
    for (RigidBody* b : bodies) {
        if (!b->Dynamic()) continue;
        const btTransform& pose = b->body->getWorldTransform();
        const Vector3 position = FromBullet(pose.getOrigin());
        const Quaternion rotation = FromBullet(pose.getRotation());
        // A body that did not move leaves its transform untouched.
        if (position == b->bulletPosition && rotation == b->bulletRotation) continue;
        b->bulletPosition = position;
        b->bulletRotation = rotation;
        // Undoes Compose with the mass frame. With no rotation and massCentre (0, 1, 0), a Bullet
        // position of (0, 5, 0) puts the transform at (0, 4, 0).
        const Quaternion transformRotation = rotation * glm::inverse(b->massRotation);
        Transform& t = *b->transform;
        t.SetPositionAndRotation(position - transformRotation * b->massCentre, transformRotation);
        // Read back after the write, so that rounding in the local pose does not look like a move
        // by hand at the next sync.
        b->writtenLocalPosition = t.LocalPosition();
        b->writtenLocalRotation = t.LocalRotation();
    }
}

// --- filtering

bool PhysicsWorld::PairAllowed(const btBroadphaseProxy& a, const btBroadphaseProxy& b) {
    // Both sides have to accept each other's layers, so a mask of 0 on either one rules the pair
    // out.
    if ((a.m_collisionFilterGroup & b.m_collisionFilterMask) == 0 ||
        (b.m_collisionFilterGroup & a.m_collisionFilterMask) == 0)
        return false;
    const auto* objectA = static_cast<const btCollisionObject*>(a.m_clientObject);
    const auto* objectB = static_cast<const btCollisionObject*>(b.m_clientObject);
    // Without a trigger, at least one side has to be dynamic, since two static or kinematic
    // objects cannot push each other.
    if (objectA->getUserIndex() != kTriggerObject && objectB->getUserIndex() != kTriggerObject)
        return !objectA->isStaticOrKinematicObject() || !objectB->isStaticOrKinematicObject();
    // A trigger reports whatever it overlaps but the colliders of its own body.
    const auto bodyOf = [](const btCollisionObject* o) {
        return o->getUserIndex() == kBodyObject ? static_cast<const RigidBody*>(o->getUserPointer())
                                                : static_cast<const Collider*>(o->getUserPointer())->body;
    };
    const RigidBody* bodyA = bodyOf(objectA);
    // The null test comes first because two colliders without a body would otherwise compare equal
    // and look like parts of one body.
    return bodyA == nullptr || bodyA != bodyOf(objectB);
}

bool PhysicsWorld::ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
    const auto* ca = static_cast<const Collider*>(a->getUserPointer());
    const auto* cb = static_cast<const Collider*>(b->getUserPointer());
    // Without a collider on both sides there are no layers to compare, so the pair stands as the
    // broadphase left it.
    if (!ca || !cb || !ca->physics) return true;
    return ca->physics->matrix.Collide(ca->layer, cb->layer);
}

}  // namespace engine
