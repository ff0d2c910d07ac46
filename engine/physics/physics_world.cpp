/*
 * Keeps a Bullet dynamics world in step with the scene's colliders, rigid bodies and joints.
 * Changes to a body's shape or settings only mark it dirty; SyncTransforms rebuilds dirty bodies
 * and copies scene poses into Bullet, before a step and before a query alike. PhysicsStep then
 * applies forces, makes joints, steps, writes poses back to the transforms and reports pairs that
 * have begun to touch. Components and Bullet objects refer to each other by raw pointer, so an
 * object has to leave the Bullet world before it or its shape is freed.
 */
#include "engine/physics/physics_world.hpp"

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_helpers.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace engine {

using bullet::FromBullet;
using bullet::ToBullet;

namespace {

// What a Bullet object stands for, in its user index; its user pointer is the component.
enum ObjectKind : int { kBodyObject = 1, kStaticObject = 2, kTriggerObject = 3 };

// A Bullet object's group is its layers and its mask the layers those collide with, none when it
// detects no collisions: the pair filter and Bullet's swept tests read them off the proxies.
int FilterGroup(LayerMask layers) {
    // Bullet keeps filters as int. The cast preserves all 32 bits, with layer 31 landing in the
    // sign bit.
    return static_cast<int>(layers);
}
int FilterMask(LayerMask collidesWith, bool detect) {
    return static_cast<int>(detect ? collidesWith : 0);
}

struct Pose {
    Vector3 position{0};
    Quaternion rotation = math::Identity();
};

Pose WorldPose(const Transform& t) {
    return {t.Position(), t.Rotation()};
}

// `local` (given in `frame`) in the frame's parent space.
Pose Compose(const Pose& frame, const Pose& local) {
    return {frame.position + frame.rotation * local.position, frame.rotation * local.rotation};
}

// `pose` seen from `frame`.
Pose Relative(const Pose& frame, const Pose& pose) {
    // The reverse of Compose: Relative(frame, Compose(frame, p)) gives p back, up to rounding. An
    // unrotated frame at (1, 0, 0) sees (3, 0, 0) as (2, 0, 0).
    const Quaternion inverse = glm::inverse(frame.rotation);
    return {inverse * (pose.position - frame.position), inverse * pose.rotation};
}

btTransform ToBullet(const Pose& pose) {
    return bullet::ToBullet(pose.position, pose.rotation);
}

// The frame a collider's shape is centred on.
Pose ColliderPose(const Collider& collider) {
    // The pose carries no scale because the shape was already made at the world scale.
    const Transform& t = collider.GetTransform();
    return {t.TransformPoint(collider.Center()), t.Rotation()};
}

// A Bullet object made of one collider carries that collider's serial in its spare user indices, so
// that the contact report reads neither shape nor collider for a pair that goes on touching; a
// compound or empty body carries 0.
void SetColliderSerial(btCollisionObject& object, const Collider* lone) {
    // The 64-bit serial is split over two 32-bit indices: 0x100000002 puts 2 in the first and 1 in
    // the second.
    const std::uint64_t serial = lone ? lone->GetHandle().serial : 0;
    object.setUserIndex2(static_cast<int>(static_cast<std::uint32_t>(serial)));
    object.setUserIndex3(static_cast<int>(static_cast<std::uint32_t>(serial >> 32)));
}

std::uint64_t ColliderSerial(const btCollisionObject& object) {
    // Going through uint32_t first stops a low half with its top bit set from being sign-extended
    // over the high half.
    return static_cast<std::uint32_t>(object.getUserIndex2()) |
           static_cast<std::uint64_t>(static_cast<std::uint32_t>(object.getUserIndex3())) << 32;
}

// Bullet damps by (1 - d) per second; a decay rate r per second is d = 1 - e^-r.
float Damping(float rate) {
    // A rate of 1 gives about 0.632, leaving 0.368 of the speed after one second. Negative rates
    // count as 0, and the result never exceeds 1.
    return 1.0f - std::exp(-std::max(rate, 0.0f));
}

// x along the twist axis, y along the swing axis made normal to it.
Quaternion JointBasis(Vector3 axis, Vector3 swingAxis) {
    Vector3 x = math::Normalize(axis);
    if (x == Vector3(0)) x = math::Right;
    // Removes the part of the swing axis that lies along x: with x = (1, 0, 0), a swing axis of
    // (1, 1, 0) becomes (0, 1, 0).
    Vector3 y = math::Normalize(swingAxis - x * glm::dot(x, swingAxis));
    // The swing axis was zero or parallel to x, so a perpendicular is made up. Up serves unless x
    // is itself close to vertical, where the cross product would shrink towards zero.
    if (y == Vector3(0)) y = math::Normalize(glm::cross(std::abs(x.y) < 0.9f ? math::Up : math::Right, x));
    // Taking z as x cross y makes the matrix a proper rotation without mirroring, which quat_cast
    // needs.
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
}

}  // namespace

// Bullet asks this when it adds a pair to its cache. A setting that changes the answer therefore
// needs the objects taken out and put back, as SetLayersCollide does.
struct PhysicsWorld::PairFilter final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
        return PairAllowed(*a, *b);
    }
};

struct PhysicsWorld::RayQuery final : btCollisionWorld::RayResultCallback {
    explicit RayQuery(LayerMask mask) : mask(mask) {}

    // A first cut on the whole object: a compound passes when one of its parts is on a wanted
    // layer, and addSingleResult then checks the part that was really hit.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a compound, Bullet passes the index of the child shape in m_triangleIndex.
        Collider* c = ColliderOf(result.m_collisionObject,
                                 result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1);
        // Leaving the fraction as it is lets the ray go on through this part to whatever lies
        // behind it.
        if (!Hittable(c, mask)) return m_closestHitFraction;
        // Bullet drops hits beyond this fraction, so each accepted hit replaces a farther one and
        // the last one kept is the nearest.
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        normal = normalInWorldSpace
                     ? result.m_hitNormalLocal
                     : m_collisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        collider = c;
        return result.m_hitFraction;
    }

    LayerMask mask;
    btVector3 normal{0, 0, 0};
    Collider* collider = nullptr;
};

// The nearest hit, or every hit when `all` is given.
struct PhysicsWorld::SweepQuery final : btCollisionWorld::ConvexResultCallback {
    SweepQuery(LayerMask mask, float distance, std::vector<PhysicsHit>* all)
        : mask(mask), distance(distance), all(all) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override {
        Collider* c = ColliderOf(result.m_hitCollisionObject,
                                 result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1);
        if (!Hittable(c, mask)) return m_closestHitFraction;
        const btVector3 normal =
            normalInWorldSpace
                ? result.m_hitNormalLocal
                : result.m_hitCollisionObject->getWorldTransform().getBasis() * result.m_hitNormalLocal;
        // The fraction is of the whole sweep: 0.25 of an 8-unit sweep is a distance of 2.
        PhysicsHit hit{FromBullet(result.m_hitPointLocal), math::Normalize(FromBullet(normal)),
                       result.m_hitFraction * distance, Ref<Collider>(c)};
        // With the closest fraction left at its starting value, Bullet does not cut the sweep
        // short, and objects farther along are still tested.
        if (all) {
            all->push_back(std::move(hit));
            return m_closestHitFraction;
        }
        nearest = std::move(hit);
        found = true;
        m_closestHitFraction = result.m_hitFraction;
        return result.m_hitFraction;
    }

    LayerMask mask;
    float distance;
    std::vector<PhysicsHit>* all;
    PhysicsHit nearest;
    bool found = false;
};

struct PhysicsWorld::OverlapQuery final : btCollisionWorld::ContactResultCallback {
    OverlapQuery(const btCollisionObject* probe, LayerMask mask) : probe(probe), mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // One overlap answers the question, so after it the remaining objects are turned away
        // unexamined.
        return !found && QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // The wrapper of a compound's part carries the part's own shape.
        const btCollisionObjectWrapper* other = a->getCollisionObject() == probe ? b : a;
        // Bullet also reports points a little apart; only an overlap counts.
        if (point.getDistance() < 0 &&
            Hittable(static_cast<const Collider*>(other->getCollisionShape()->getUserPointer()), mask))
            found = true;
        return 0;
    }

    const btCollisionObject* probe;
    LayerMask mask;
    bool found = false;
};

// A manifold's points that belong to one pair of colliders: all of them unless a compound is in it.
struct PhysicsWorld::ContactRecord {
    PairKey key;  // the colliders' serials, lower first
    // Borrowed from the dispatcher, and so read only before the first notification goes out.
    const btPersistentManifold* manifold;
    int point;     // the one point, or -1 for all
    bool flipped;  // key.first is the collider of the manifold's body 1
};

struct PhysicsWorld::EnteredPair {
    Collider* a;
    Collider* b;
    // Indices rather than pointers, because enteredPoints may reallocate while later pairs are
    // added.
    size_t begin;  // its points in enteredPoints, as seen from a
    size_t end;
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

// --- membership

void PhysicsWorld::AddCollider(Collider& collider) {
    collider.physics = this;
    collider.layer = collider.Owner().Layer();
    collider.shapeScale = collider.GetTransform().LossyScale();
    collider.shape = collider.MakeShape(collider.shapeScale);
    // This pointer leads from a shape, including one inside a compound, back to its collider.
    // ColliderOf, the overlap query and the child shape filter depend on it.
    collider.shape->setUserPointer(&collider);
    colliders.push_back(&collider);
    // Last, because attaching may create a Bullet object right away from the shape and layer set
    // above.
    Attach(collider, FindBody(collider));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    // Should the collider come back, its pairs count as new and are reported again.
    ForgetTouching(collider);
    Detach(collider);
    // A body's Bullet shape may go on using this shape until the next rebuild. With no user
    // pointer it yields no collider in the meantime, and retiredShapes keeps it allocated until
    // SyncTransforms has rebuilt the body.
    collider.shape->setUserPointer(nullptr);
    retiredShapes.push_back(std::move(collider.shape));
    std::erase(colliders, &collider);
    collider.physics = nullptr;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    body.physics = this;
    body.transform = &body.GetTransform();
    const Transform& t = *body.transform;
    // The number of ancestors, 0 for a root. WriteBack sorts by it to place parents before their
    // children.
    body.depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++body.depth;
    bodies.push_back(&body);
    bodyOrderDirty = true;
    MarkDirty(body);
    // Colliders that were enabled earlier may be static or belong to a body higher up, and now
    // have this one as their nearest.
    AdoptColliders(body, t);
}

// Colliders on `t` and below that now have `body` as their nearest body move over; below a body of
// its own a collider stays with that one.
void PhysicsWorld::AdoptColliders(RigidBody& body, const Transform& t) {
    for (const auto& component : t.Owner().Components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || c->physics != this || c->body == &body) continue;
        Detach(*c);
        Attach(*c, &body);
    }
    for (const Transform* child : t.Children()) {
        // Only a body that is in this world stops the descent. Colliders below one that is not go
        // to `body`, in agreement with FindBody.
        const RigidBody* own = child->Owner().GetComponent<RigidBody>();
        if (!own || own->physics != this) AdoptColliders(body, *child);
    }
}

// Takes the body out of Bullet, keeping its velocities for when it comes back.
void PhysicsWorld::ReleaseBulletBody(RigidBody& body) {
    // A constraint holds references to its Bullet bodies, so it has to go before this one is
    // freed.
    RemoveConstraintsOf(body);
    if (body.body) {
        // Rebuild gives these to the next Bullet body, so a moving body does not stop when its
        // shape or settings change.
        body.velocity = FromBullet(body.body->getLinearVelocity());
        body.angularVelocity = FromBullet(body.body->getAngularVelocity());
        dynamics->removeRigidBody(body.body.get());
        body.body.reset();
    }
    body.ownShape.reset();
}

void PhysicsWorld::RemoveBody(RigidBody& body) {
    ReleaseBulletBody(body);
    std::erase(bodies, &body);
    // A pointer left in this list would be followed by the next sync, perhaps after the body is
    // gone.
    std::erase(dirtyBodies, &body);
    body.dirty = false;
    // Cleared before the orphaned colliders look for a new body, so that FindBody passes over this
    // one and settles on a body further up, or on none.
    body.physics = nullptr;

    std::vector<Collider*> orphans = body.solids;
    orphans.insert(orphans.end(), body.triggers.begin(), body.triggers.end());
    body.solids.clear();
    body.triggers.clear();
    for (Collider* c : orphans) {
        RemoveOwnObject(*c);
        c->body = nullptr;
        // Those leaving with the body (same tree deactivated or destroyed) are removed by themselves.
        if (c->Owner().IsAlive() && c->IsActiveAndEnabled()) Attach(*c, FindBody(*c));
    }
}

void PhysicsWorld::AddJoint(CharacterJoint& joint) {
    joint.physics = this;
    joints.push_back(&joint);
    // The constraint is made by ReconcileJoints in the next step, once dirty bodies have been
    // rebuilt.
    jointsDirty = true;
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    if (joint.constraint) dynamics->removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    // Forgetting the rest pose means that a joint added again takes the pose of that moment.
    joint.restCaptured = false;
    std::erase(joints, &joint);
    joint.physics = nullptr;
}

void PhysicsWorld::MarkDirty(RigidBody& body) {
    // The flag keeps a body in the list once, however many of its colliders change before the next
    // sync.
    if (body.dirty) return;
    body.dirty = true;
    dirtyBodies.push_back(&body);
}

RigidBody* PhysicsWorld::FindBody(const Collider& collider) const {
    // Starts at the collider's own object and climbs to the root. Bodies that are not in this
    // world are passed over, so a collider can belong to a body above an inactive one.
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        if (RigidBody* body = t->Owner().GetComponent<RigidBody>(); body && body->physics == this)
            return body;
    return nullptr;
}

// There are three cases. A trigger gets a Bullet object of its own, and its body merely lists it.
// A solid with a body becomes part of that body's shape at the next rebuild. A solid without one
// becomes a static object.
void PhysicsWorld::Attach(Collider& collider, RigidBody* body) {
    collider.body = body;
    if (collider.trigger) {
        if (body) body->triggers.push_back(&collider);
        AddOwnObject(collider);
    } else if (body) {
        body->solids.push_back(&collider);
        MarkDirty(*body);
    } else {
        AddOwnObject(collider);
    }
}

void PhysicsWorld::Detach(Collider& collider) {
    RemoveOwnObject(collider);
    if (RigidBody* body = collider.body) {
        std::erase(body->solids, &collider);
        std::erase(body->triggers, &collider);
        // A trigger is no part of the body's shape, so its leaving needs no rebuild.
        if (!collider.trigger) MarkDirty(*body);
    }
    collider.body = nullptr;
}

void PhysicsWorld::AddOwnObject(Collider& collider) {
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape.get());
    const Pose pose = ColliderPose(collider);
    object->setWorldTransform(ToBullet(pose));
    collider.objectPosition = pose.position;
    collider.objectRotation = pose.rotation;
    object->setUserPointer(&collider);
    SetColliderSerial(*object, &collider);
    if (collider.trigger) {
        object->setUserIndex(kTriggerObject);
        // The contact is found but not resolved, so nothing is pushed. The object is kinematic
        // rather than static because it follows its transform.
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips a pair when neither side is active. A trigger that fell asleep would miss
        // overlaps with sleeping bodies and static colliders.
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object->setUserIndex(kStaticObject);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        // By the same rule, a static collider that stays asleep costs no narrow phase work while
        // the bodies resting on it sleep.
        object->forceActivationState(ISLAND_SLEEPING);
    }
    // A collider without a body detects whatever its layer allows; a trigger on a body also obeys
    // that body's detectCollisions.
    dynamics->addCollisionObject(
        object.get(), FilterGroup(LayerBit(collider.layer)),
        FilterMask(matrix.Mask(collider.layer), !collider.body || collider.body->detectCollisions));
    collider.object = std::move(object);
}

void PhysicsWorld::RemoveOwnObject(Collider& collider) {
    if (!collider.object) return;
    dynamics->removeCollisionObject(collider.object.get());
    collider.object.reset();
}

// Replaces the Bullet body with one made from the current solids, mass and settings. The old one
// is released first, since that is what saves the velocities the new one starts with.
void PhysicsWorld::Rebuild(RigidBody& body) {
    body.dirty = false;
    ReleaseBulletBody(body);

    const Transform& t = body.GetTransform();
    const Pose pose = WorldPose(t);
    const float mass = body.EffectiveMass();
    body.layers = 0;
    body.collidesWith = 0;
    // The body's filter bits are the union over its parts. That can let through a pair of parts
    // whose layers do not collide, which ChildShapesMayTouch then sorts out.
    for (const Collider* c : body.solids) {
        body.layers |= LayerBit(c->layer);
        body.collidesWith |= matrix.Mask(c->layer);
    }

    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    Pose centre;
    if (body.solids.empty()) {
        // A body without solids can still move. Its inertia stays zero, which Bullet takes as no
        // turning under torque.
        body.ownShape = std::make_unique<btEmptyShape>();
        shape = body.ownShape.get();
    } else if (body.solids.size() == 1) {
        // Bullet's frame for the body is set on the collider itself, so the lone shape can be used
        // directly, without a compound around it. An offset of (0, 1, 0) becomes massCentre.
        centre = Relative(pose, ColliderPose(*body.solids.front()));
        shape = body.solids.front()->shape.get();
        shape->calculateLocalInertia(mass, inertia);
    } else {
        // Parts weigh by their volume; the body's frame moves to their centre of mass.
        auto compound = std::make_unique<btCompoundShape>();
        std::vector<btScalar> masses;
        float volume = 0;
        for (const Collider* c : body.solids) {
            // The compound borrows the colliders' shapes and does not own them. Children are
            // placed relative to the transform for now.
            compound->addChildShape(ToBullet(Relative(pose, ColliderPose(*c))), c->shape.get());
            masses.push_back(c->Volume(c->shapeScale));
            volume += masses.back();
        }
        // With a mass of 8, volumes of 1 and 3 get 2 and 6. When the volumes add up to zero the
        // mass is split evenly, which avoids dividing by zero.
        for (btScalar& m : masses)
            m = volume > 0 ? m / volume * mass : mass / static_cast<float>(masses.size());
        btTransform principal;
        // Finds the centre of mass and the axes along which the inertia is diagonal. Bullet turns
        // a body about its origin and stores only a diagonal inertia, so the children are then
        // expressed in this new frame.
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            compound->updateChildTransform(i, principal.inverseTimes(compound->getChildTransform(i)), false);
        // The child updates were told to leave the bounding box alone, so it is computed once
        // here.
        compound->recalculateLocalAabb();
        centre = {FromBullet(principal.getOrigin()), FromBullet(principal.getRotation())};
        body.ownShape = std::move(compound);
        shape = body.ownShape.get();
    }
    // The step from the transform's frame to Bullet's. SyncTransforms and TryJoin apply it, and
    // WriteBack takes it off again.
    body.massCentre = centre.position;
    body.massRotation = centre.rotation;

    // Zero mass tells Bullet that forces and contacts do not move the body; a kinematic one goes
    // where its transform goes.
    btRigidBody::btRigidBodyConstructionInfo info(body.kinematic ? 0 : mass, nullptr, shape,
                                                  body.kinematic ? btVector3(0, 0, 0) : inertia);
    info.m_startWorldTransform = ToBullet(Compose(pose, centre));
    info.m_linearDamping = Damping(body.drag);
    info.m_angularDamping = Damping(body.angularDrag);
    auto created = std::make_unique<btRigidBody>(info);
    created->setUserPointer(&body);
    created->setUserIndex(kBodyObject);
    SetColliderSerial(*created, body.solids.size() == 1 ? body.solids.front() : nullptr);
    if (body.kinematic) {
        created->setCollisionFlags(created->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        // Asleep, a kinematic body would stop following its transform.
        created->setActivationState(DISABLE_DEACTIVATION);
    }
    // Set before addRigidBody, which would otherwise give the body the world's gravity.
    if (!body.useGravity) created->setFlags(created->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (body.collisionDetection == CollisionDetection::Continuous && !body.solids.empty()) {
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        const float radius = half[half.minAxis()];
        // Sweeping begins once a step moves the body farther than half its thinnest side. A box of
        // 2 by 4 by 6 has a threshold of about 1 and a swept sphere of about 0.8, which fits
        // inside it.
        created->setCcdMotionThreshold(radius);
        created->setCcdSweptSphereRadius(0.8f * radius);
    }
    dynamics->addRigidBody(created.get(), FilterGroup(body.layers),
                           FilterMask(body.collidesWith, body.detectCollisions));
    if (!body.kinematic) {
        created->setLinearVelocity(ToBullet(body.velocity));
        created->setAngularVelocity(ToBullet(body.angularVelocity));
    }
    // Read back from Bullet rather than taken from `pose`, because the rotation passes through a
    // matrix and may come out rounded differently. WriteBack compares these exactly.
    body.bulletPosition = FromBullet(created->getWorldTransform().getOrigin());
    body.bulletRotation = FromBullet(created->getWorldTransform().getRotation());
    // SyncTransforms tells a move by hand from a write-back by these. They are local, so a
    // parent's move alone does not count as one.
    body.writtenLocalPosition = t.LocalPosition();
    body.writtenLocalRotation = t.LocalRotation();
    body.body = std::move(created);

    // The body's triggers pair by its settings: let the broadphase look at them again.
    for (Collider* c : body.triggers) {
        // The pairs in `touching` are keyed by serial and stay in place, so an overlap that is
        // still there after the next step is not reported a second time.
        RemoveOwnObject(*c);
        AddOwnObject(*c);
    }
    // Joints that lost their constraint in the release, or were waiting for this body, get another
    // try.
    jointsDirty = true;
}

void PhysicsWorld::RemoveConstraintsOf(const RigidBody& body) {
    if (!body.body) return;
    for (CharacterJoint* j : joints) {
        if (!j->constraint) continue;
        // A joint sits on one body but holds two, so both ends are compared.
        if (&j->constraint->getRigidBodyA() != body.body.get() &&
            &j->constraint->getRigidBodyB() != body.body.get())
            continue;
        dynamics->removeConstraint(j->constraint.get());
        // Only the constraint goes. The rest pose stays captured, so the joint comes back with its
        // original limits even if the bones have moved since.
        j->constraint.reset();
        jointsDirty = true;
    }
}

void PhysicsWorld::ReconcileJoints() {
    if (!jointsDirty) return;
    // A joint that TryJoin turns down stays in the list without a constraint. It is tried again
    // when something sets the flag, such as the rebuild of a missing body.
    jointsDirty = false;
    for (CharacterJoint* j : joints)
        if (!j->constraint) TryJoin(*j);
}

void PhysicsWorld::TryJoin(CharacterJoint& joint) {
    RigidBody* own = joint.Owner().GetComponent<RigidBody>();
    RigidBody* other = joint.connectedBody.Get();
    if (!own || !other || own == other || !own->body || !other->body || own->physics != this ||
        other->physics != this)
        return;
    if (!joint.restCaptured) {
        const Transform& t = joint.GetTransform();
        // One world frame at the anchor is stored as seen from each body. The two views coincide
        // now, so this pose counts as zero swing and zero twist.
        const Pose frame{t.TransformPoint(joint.anchor),
                         t.Rotation() * JointBasis(joint.axis, joint.swingAxis)};
        const Pose ownFrame = Relative(WorldPose(t), frame);
        const Pose connectedFrame = Relative(WorldPose(other->GetTransform()), frame);
        joint.ownFramePosition = ownFrame.position;
        joint.ownFrameRotation = ownFrame.rotation;
        joint.connectedFramePosition = connectedFrame.position;
        joint.connectedFrameRotation = connectedFrame.rotation;
        joint.restCaptured = true;
    }
    // Bullet's frames are relative to the centres of mass.
    const Pose ownFrame =
        Relative({own->massCentre, own->massRotation}, {joint.ownFramePosition, joint.ownFrameRotation});
    const Pose connectedFrame = Relative({other->massCentre, other->massRotation},
                                         {joint.connectedFramePosition, joint.connectedFrameRotation});
    // The cone is held by the parent bone; Bullet's first swing span turns about the frame's z axis.
    joint.constraint = std::make_unique<btConeTwistConstraint>(*other->body, *own->body,
                                                               ToBullet(connectedFrame), ToBullet(ownFrame));
    // Hence the reversed order of the two swing limits. Bullet takes them in radians.
    joint.constraint->setLimit(glm::radians(joint.swingLimit2), glm::radians(joint.swingLimit1),
                               glm::radians(joint.twistLimit));
    // `true` switches off collisions between the two joined bodies.
    dynamics->addConstraint(joint.constraint.get(), true);
}

void PhysicsWorld::ForgetTouching(const Collider& collider) {
    const std::uint64_t key = collider.GetHandle().serial;
    // Erasing keeps the rest in order, and ReportContacts relies on this list being sorted.
    std::erase_if(touching, [key](const PairKey& pair) { return pair.first == key || pair.second == key; });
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

// Gathers a record for each touching pair and manifold, sorts them so that records of one pair lie
// together, and compares the pairs with those of the last step. Only pairs that were not there
// before are delivered.
void PhysicsWorld::ReportContacts(World& world) {
    // A pair touches while one of its manifolds holds a point; penetration alone would flicker.
    records.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        // Bullet keeps a manifold while two boxes overlap, even when the shapes inside do not
        // touch.
        if (points == 0) continue;
        auto add = [this, manifold](std::uint64_t k0, std::uint64_t k1, int point) {
            // Lower serial first, so a pair has the same key in whichever order Bullet lists its
            // bodies.
            if (k0 < k1)
                records.push_back({{k0, k1}, manifold, point, false});
            else
                records.push_back({{k1, k0}, manifold, point, true});
        };
        const std::uint64_t s0 = ColliderSerial(*manifold->getBody0());
        const std::uint64_t s1 = ColliderSerial(*manifold->getBody1());
        if (s0 != 0 && s1 != 0) {
            add(s0, s1, -1);
            continue;
        }
        // A compound: each point names its part.
        for (int j = 0; j < points; ++j) {
            const btManifoldPoint& p = manifold->getContactPoint(j);
            const Collider* c0 = ColliderOf(manifold->getBody0(), p.m_index0);
            const Collider* c1 = ColliderOf(manifold->getBody1(), p.m_index1);
            if (c0 && c1) add(c0->GetHandle().serial, c1->GetHandle().serial, j);
        }
    }
    std::sort(records.begin(), records.end(),
              [](const ContactRecord& a, const ContactRecord& b) { return a.key < b.key; });

    nowTouching.clear();
    entered.clear();
    enteredPoints.clear();
    auto last = touching.begin();  // both sorted: one walk finds which pairs touched before
    for (size_t begin = 0; begin < records.size();) {
        const PairKey key = records[begin].key;
        // Takes in the whole run of records with this key, since two compounds can touch at
        // several points that name the same parts.
        size_t end = begin + 1;
        while (end < records.size() && records[end].key == key) ++end;
        nowTouching.push_back(key);
        while (last != touching.end() && *last < key) ++last;
        // Suppose (1, 2) and (3, 4) touched before and the key is (2, 5): the walk stops at (3,
        // 4), which differs, so the pair is new. For (1, 2) it stops on an equal key and nothing
        // is reported.
        if (last == touching.end() || *last != key) {
            // Taken now: a notification may destroy a body, and its manifolds with it.
            const ContactRecord& first = records[begin];
            // One point is enough to name the colliders, as the records of a run share the same
            // pair.
            const btManifoldPoint& p = first.manifold->getContactPoint(first.point < 0 ? 0 : first.point);
            Collider* c0 = ColliderOf(first.manifold->getBody0(), p.m_index0);
            Collider* c1 = ColliderOf(first.manifold->getBody1(), p.m_index1);
            const size_t from = enteredPoints.size();
            for (size_t r = begin; r < end; ++r) {
                const ContactRecord& record = records[r];
                // A record for a whole manifold covers all its points, one from a compound just
                // its own.
                const int low = record.point < 0 ? 0 : record.point;
                const int high = record.point < 0 ? record.manifold->getNumContacts() : record.point + 1;
                for (int j = low; j < high; ++j) {
                    const btManifoldPoint& q = record.manifold->getContactPoint(j);
                    // Bullet's normal points from body 1 towards body 0.
                    const Vector3 normal = FromBullet(q.m_normalWorldOnB);
                    // The normal is turned to point towards the pair's first collider, whichever
                    // body Bullet had it on.
                    enteredPoints.push_back(
                        {FromBullet((q.getPositionWorldOnA() + q.getPositionWorldOnB()) * 0.5f),
                         record.flipped ? -normal : normal, q.getDistance()});
                }
            }
            if (c0 && c1)
                entered.push_back(
                    {first.flipped ? c1 : c0, first.flipped ? c0 : c1, from, enteredPoints.size()});
        }
        begin = end;
    }
    // Swapped before anything is delivered, so that a collider removed by a handler is erased from
    // the current list. The old list's storage serves the next step.
    touching.swap(nowTouching);
    for (const EnteredPair& pair : entered) Deliver(world, pair);
}

void PhysicsWorld::Deliver(World& world, const EnteredPair& pair) {
    Collider& a = *pair.a;
    Collider& b = *pair.b;
    // An earlier notification of this step may have destroyed one of them.
    auto bothAlive = [&a, &b] { return a.IsAlive() && b.IsAlive(); };
    if (!bothAlive()) return;
    // One trigger is enough to make it a trigger event for both sides, and no contact points are
    // passed.
    if (a.trigger || b.trigger) {
        Notify(world, a, "trigger", [&b](Component& c) { c.OnTrigger(b); });
        if (bothAlive()) Notify(world, b, "trigger", [&a](Component& c) { c.OnTrigger(a); });
        return;
    }
    pointsA.clear();
    pointsB.clear();
    for (size_t i = pair.begin; i < pair.end; ++i) {
        ContactPoint point = enteredPoints[i];
        pointsA.push_back(point);
        // The stored normals point towards a, so b's copy is reversed.
        point.normal = -point.normal;
        pointsB.push_back(point);
    }
    const Vector3 velocityA = a.body ? a.body->velocityBeforeStep : Vector3(0);
    const Vector3 velocityB = b.body ? b.body->velocityBeforeStep : Vector3(0);
    const Contact forA{&a, &b, b.body, velocityA - velocityB, pointsA};
    Notify(world, a, "contact", [&forA](Component& c) { c.OnContact(forA); });
    // The handlers on a's side may have destroyed either collider.
    if (!bothAlive()) return;
    const Contact forB{&b, &a, a.body, velocityB - velocityA, pointsB};
    Notify(world, b, "contact", [&forB](Component& c) { c.OnContact(forB); });
}

// Calls the components on the collider's own object first, then those on its body's object when
// that is a different one.
template <class F>
void PhysicsWorld::Notify(World& world, Collider& side, const char* step, F&& call) {
    // Listed first: a notification may add or destroy components.
    recipients.clear();
    for (const auto& c : side.Owner().Components()) recipients.push_back(c.get());
    // Without the comparison, components would be notified twice when the body sits on the
    // collider's own object.
    if (RigidBody* body = side.body; body && &body->Owner() != &side.Owner())
        for (const auto& c : body->Owner().Components()) recipients.push_back(c.get());
    // Checked just before each call, so a component that an earlier recipient disabled is left
    // out.
    for (Component* c : recipients)
        if (c->IsActiveAndEnabled()) world.Guard(*c, step, [&call, c] { call(*c); });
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

bool PhysicsWorld::QueryMayHit(const btCollisionObject* object, LayerMask mask) {
    switch (object->getUserIndex()) {
        case kBodyObject:
            return (static_cast<const RigidBody*>(object->getUserPointer())->layers & mask) != 0;
        case kStaticObject:
            return (LayerBit(static_cast<const Collider*>(object->getUserPointer())->layer) & mask) != 0;
        // Triggers end up here, so queries pass through them.
        default:
            return false;
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    // Only a compound needs the index. For a single shape it is ignored, so -1 will do.
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // Callers treat null as no collider and drop the hit or the point.
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    return static_cast<Collider*>(shape->getUserPointer());
}

bool PhysicsWorld::Hittable(const Collider* collider, LayerMask mask) {
    return collider && !collider->trigger && (LayerBit(collider->layer) & mask) != 0;
}

// --- queries

bool PhysicsWorld::CastSegment(Vector3 start, Vector3 end, LayerMask mask, PhysicsHit* hit) {
    const float length = glm::length(end - start);
    // Written as a negation so that a NaN length is turned away along with zero.
    if (!(length > 0)) return false;
    // Moves and changes made since the last step count in the query.
    SyncTransforms();
    const btVector3 from = ToBullet(start);
    const btVector3 to = ToBullet(end);
    RayQuery query(mask);
    dynamics->rayTest(from, to, query);
    if (!query.collider) return false;
    // A fraction of 0.3 on a segment of length 10 gives a point and a distance 3 from the start.
    if (hit)
        *hit = {FromBullet(from.lerp(to, query.m_closestHitFraction)),
                math::Normalize(FromBullet(query.normal)), query.m_closestHitFraction * length,
                Ref<Collider>(query.collider)};
    return true;
}

bool PhysicsWorld::CastRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                           PhysicsHit* hit) {
    // A zero direction normalizes to zero, and CastSegment then returns false for the empty
    // segment.
    return CastSegment(origin, origin + math::Normalize(direction) * maxDistance, mask, hit);
}

bool PhysicsWorld::SweepSphere(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                               LayerMask mask, PhysicsHit* hit) {
    const btSphereShape sphere(std::abs(radius));
    return Sweep(sphere, origin, math::Identity(), direction, maxDistance, mask, hit, nullptr);
}

bool PhysicsWorld::SweepBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Vector3 direction,
                            float maxDistance, LayerMask mask, PhysicsHit* hit) {
    const btBoxShape box(ToBullet(glm::abs(halfExtents)));
    return Sweep(box, center, orientation, direction, maxDistance, mask, hit, nullptr);
}

std::vector<PhysicsHit> PhysicsWorld::SweepBoxAll(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                                  Vector3 direction, float maxDistance, LayerMask mask) {
    std::vector<PhysicsHit> hits;
    const btBoxShape box(ToBullet(glm::abs(halfExtents)));
    Sweep(box, center, orientation, direction, maxDistance, mask, nullptr, &hits);
    return hits;
}

bool PhysicsWorld::Sweep(const btConvexShape& shape, Vector3 start, Quaternion orientation, Vector3 direction,
                         float distance, LayerMask mask, PhysicsHit* hit, std::vector<PhysicsHit>* all) {
    const Vector3 dir = math::Normalize(direction);
    // Refuses a sweep that goes nowhere, and a NaN distance with it.
    if (dir == Vector3(0) || !(distance > 0)) return false;
    SyncTransforms();
    const btQuaternion rotation = ToBullet(glm::normalize(orientation));
    SweepQuery query(mask, distance, all);
    // The same rotation at both ends makes the shape slide without turning.
    dynamics->convexSweepTest(&shape, btTransform(rotation, ToBullet(start)),
                              btTransform(rotation, ToBullet(start + dir * distance)), query);
    if (all) {
        // Bullet hands over hits in the order it meets the objects, not by distance.
        std::sort(all->begin(), all->end(),
                  [](const PhysicsHit& a, const PhysicsHit& b) { return a.distance < b.distance; });
        return !all->empty();
    }
    if (!query.found) return false;
    if (hit) *hit = query.nearest;
    return true;
}

bool PhysicsWorld::OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask) {
    SyncTransforms();
    btBoxShape box(ToBullet(glm::abs(halfExtents)));
    // Never added to the world: contactTest checks it against the objects there, and it can live
    // on the stack for the length of the call.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(bullet::ToBullet(center, glm::normalize(orientation)));
    OverlapQuery query(&probe, mask);
    dynamics->contactTest(&probe, query);
    return query.found;
}

}  // namespace engine
