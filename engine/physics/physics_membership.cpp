/*
 * Turns the components that join and leave the world into Bullet objects and takes them back out.
 * A trigger, or a collider with no body above it, gets a collision object at once through
 * AddOwnObject. A solid collider under a body only marks that body dirty, and SyncTransforms later
 * has Rebuild make one btRigidBody from all its solids. Rebuilding drops the body's constraints
 * and sets jointsDirty, so ReconcileJoints must run after the rebuilds and before the step, the
 * order PhysicsStep keeps.
 */
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/physics/character_joint.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_internal.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

// Rigid bodies, colliders and joints joining and leaving the world, and the Bullet objects made for
// them.

namespace engine {

using namespace bullet;

namespace {

// A Bullet object's group is its layers and its mask the layers those collide with, none when it
// detects no collisions: the pair filter and Bullet's swept tests read them off the proxies.
int FilterGroup(LayerMask layers) {
    return static_cast<int>(layers);
}
int FilterMask(LayerMask collidesWith, bool detect) {
    return static_cast<int>(detect ? collidesWith : 0);
}

}  // namespace

// The shape has to exist before Attach, which may hand it straight to a collision object. Layer
// and scale are stored as they are now; SyncTransforms compares the stored layer with the owner's
// to notice a change.
void PhysicsWorld::AddCollider(Collider& collider) {
    collider.physics = this;
    collider.layer = collider.Owner().Layer();
    collider.shapeScale = collider.GetTransform().LossyScale();
    collider.shape = collider.MakeShape(collider.shapeScale);
    collider.shape->setUserPointer(&collider);
    colliders.push_back(&collider);
    Attach(collider, FindBody(collider));
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    ForgetTouching(collider);
    Detach(collider);
    collider.shape->setUserPointer(nullptr);
    // Detach only marks the body dirty, so its Bullet body may still point to this shape. Parked
    // here, the shape lives until SyncTransforms has rebuilt the dirty bodies and clears the list.
    retiredShapes.push_back(std::move(collider.shape));
    std::erase(colliders, &collider);
    collider.physics = nullptr;
}

void PhysicsWorld::AddBody(RigidBody& body) {
    body.physics = this;
    body.transform = &body.GetTransform();
    const Transform& t = *body.transform;
    // WriteBack sorts by this number of ancestors so that parents are written before children: a
    // body on a root has depth 0, one on its grandchild 2.
    body.depth = 0;
    for (const Transform* p = t.Parent(); p; p = p->Parent()) ++body.depth;
    bodies.push_back(&body);
    bodyOrderDirty = true;
    MarkDirty(body);
    AdoptColliders(body, t);
}

// Colliders on `t` and below that now have `body` as their nearest body move over; below a body of
// its own a collider stays with that one.
void PhysicsWorld::AdoptColliders(RigidBody& body, const Transform& t) {
    for (const auto& component : t.Owner().Components()) {
        auto* c = dynamic_cast<Collider*>(component.get());
        if (!c || c->physics != this || c->body == &body) continue;
        // Detaching first takes the collider off its former body's lists and, if it is solid,
        // marks that body for a rebuild without it. A collider that stood alone loses its own
        // object here.
        Detach(*c);
        Attach(*c, &body);
    }
    for (const Transform* child : t.Children()) {
        const RigidBody* own = child->Owner().GetComponent<RigidBody>();
        if (!own || own->physics != this) AdoptColliders(body, *child);
    }
}

// Takes the body out of Bullet, keeping its velocities for when it comes back.
void PhysicsWorld::ReleaseBulletBody(RigidBody& body) {
    RemoveConstraintsOf(body);
    if (body.body) {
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
    std::erase(dirtyBodies, &body);
    body.dirty = false;
    // Cleared before the orphans look for a new body, because FindBody passes over a body whose
    // physics is not this world.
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
    jointsDirty = true;
}

void PhysicsWorld::RemoveJoint(CharacterJoint& joint) {
    if (joint.constraint) dynamics->removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    // A joint added again takes its rest pose afresh, unlike one whose constraint was only dropped
    // by RemoveConstraintsOf.
    joint.restCaptured = false;
    std::erase(joints, &joint);
    joint.physics = nullptr;
}

// The flag keeps a body from being listed twice, so several changes between two syncs cost one
// rebuild.
void PhysicsWorld::MarkDirty(RigidBody& body) {
    if (body.dirty) return;
    body.dirty = true;
    dirtyBodies.push_back(&body);
}

RigidBody* PhysicsWorld::FindBody(const Collider& collider) const {
    for (const Transform* t = &collider.GetTransform(); t; t = t->Parent())
        if (RigidBody* body = t->Owner().GetComponent<RigidBody>(); body && body->physics == this)
            return body;
    return nullptr;
}

// Expects a collider that is on no body's lists and has no object, as after Detach. The body is
// set first because AddOwnObject reads detectCollisions through it.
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
        // A trigger is no part of the body's shape or mass, so its leaving needs no rebuild.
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
        object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        // Bullet skips a pair in which both objects are inactive. Kept awake, a trigger still gets
        // contacts with a sleeping body, while a static collider, put to sleep below, leaves that
        // pair idle.
        object->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        object->setUserIndex(kStaticObject);
        object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        object->forceActivationState(ISLAND_SLEEPING);
    }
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

void PhysicsWorld::Rebuild(RigidBody& body) {
    body.dirty = false;
    ReleaseBulletBody(body);

    const Transform& t = body.GetTransform();
    const Pose pose = WorldPose(t);
    const float mass = body.EffectiveMass();
    body.layers = 0;
    body.collidesWith = 0;
    for (const Collider* c : body.solids) {
        // The body pairs by the union of its parts' layers, so a pair may pass for the sake of one
        // part only; ChildShapesMayTouch then sorts out the parts.
        body.layers |= LayerBit(c->layer);
        body.collidesWith |= matrix.Mask(c->layer);
    }

    btCollisionShape* shape = nullptr;
    btVector3 inertia(0, 0, 0);
    Pose centre;
    if (body.solids.empty()) {
        body.ownShape = std::make_unique<btEmptyShape>();
        shape = body.ownShape.get();
    } else if (body.solids.size() == 1) {
        // A single shape is used directly, with the body's frame placed on the collider. A
        // collider 1 unit above an unrotated transform gives centre a position of (0, 1, 0).
        centre = Relative(pose, ColliderPose(*body.solids.front()));
        shape = body.solids.front()->shape.get();
        shape->calculateLocalInertia(mass, inertia);
    } else {
        // Parts weigh by their volume; the body's frame moves to their centre of mass.
        auto compound = std::make_unique<btCompoundShape>();
        std::vector<btScalar> masses;
        float volume = 0;
        for (const Collider* c : body.solids) {
            compound->addChildShape(ToBullet(Relative(pose, ColliderPose(*c))), c->shape.get());
            masses.push_back(c->Volume(c->shapeScale));
            volume += masses.back();
        }
        // Volumes 3 and 1 with a mass of 8 give 6 and 2. If no part has volume the mass is split
        // evenly, avoiding a division by zero.
        for (btScalar& m : masses)
            m = volume > 0 ? m / volume * mass : mass / static_cast<float>(masses.size());
        btTransform principal;
        compound->calculatePrincipalAxisTransform(masses.data(), principal, inertia);
        // The children move into the principal frame, so that the compound's origin lies at the
        // centre of mass, where Bullet expects it. The bounds are left for one pass afterwards.
        for (int i = 0; i < compound->getNumChildShapes(); ++i)
            compound->updateChildTransform(i, principal.inverseTimes(compound->getChildTransform(i)), false);
        compound->recalculateLocalAabb();
        centre = {FromBullet(principal.getOrigin()), FromBullet(principal.getRotation())};
        body.ownShape = std::move(compound);
        shape = body.ownShape.get();
    }
    body.massCentre = centre.position;
    body.massRotation = centre.rotation;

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
    // Has to precede addRigidBody, which gives the world's gravity to dynamic bodies without this
    // flag.
    if (!body.useGravity) created->setFlags(created->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (body.collisionDetection == CollisionDetection::Continuous && !body.solids.empty()) {
        btVector3 low, high;
        shape->getAabb(btTransform::getIdentity(), low, high);
        const btVector3 half = (high - low) * 0.5f;
        // The smallest half extent sets the scale: bounds of half size (0.5, 1, 2) give a
        // threshold of 0.5, and a move longer than that in one step is swept with a sphere of
        // radius 0.4.
        const float radius = half[half.minAxis()];
        created->setCcdMotionThreshold(radius);
        created->setCcdSweptSphereRadius(0.8f * radius);
    }
    dynamics->addRigidBody(created.get(), FilterGroup(body.layers),
                           FilterMask(body.collidesWith, body.detectCollisions));
    if (!body.kinematic) {
        created->setLinearVelocity(ToBullet(body.velocity));
        created->setAngularVelocity(ToBullet(body.angularVelocity));
    }
    body.bulletPosition = FromBullet(created->getWorldTransform().getOrigin());
    body.bulletRotation = FromBullet(created->getWorldTransform().getRotation());
    // Recorded so that SyncTransforms does not take the present pose for a move by hand and
    // teleport the body.
    body.writtenLocalPosition = t.LocalPosition();
    body.writtenLocalRotation = t.LocalRotation();
    body.body = std::move(created);

    // The body's triggers pair by its settings: let the broadphase look at them again.
    for (Collider* c : body.triggers) {
        RemoveOwnObject(*c);
        AddOwnObject(*c);
    }
    // Also covers joints that never got a constraint because this body did not exist yet.
    jointsDirty = true;
}

// restCaptured is left set, so the joint comes back with its first rest pose.
void PhysicsWorld::RemoveConstraintsOf(const RigidBody& body) {
    if (!body.body) return;
    for (CharacterJoint* j : joints) {
        if (!j->constraint) continue;
        if (&j->constraint->getRigidBodyA() != body.body.get() &&
            &j->constraint->getRigidBodyB() != body.body.get())
            continue;
        dynamics->removeConstraint(j->constraint.get());
        j->constraint.reset();
        jointsDirty = true;
    }
}

void PhysicsWorld::ReconcileJoints() {
    if (!jointsDirty) return;
    // A joint that still cannot be made is not tried again until something sets the flag, such as
    // the rebuild of its missing body.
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
    // The rest pose is taken once, on the first attempt with both bodies present, and kept
    // relative to each transform. A joint bent by 30 degrees when a body is rebuilt thus keeps its
    // limits around the original pose.
    if (!joint.restCaptured) {
        const Transform& t = joint.GetTransform();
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
    // An anchor at (0, 2, 0) on an unrotated body whose centre of mass is at (0, 1, 0) becomes (0,
    // 1, 0).
    const Pose connectedFrame = Relative({other->massCentre, other->massRotation},
                                         {joint.connectedFramePosition, joint.connectedFrameRotation});
    // The cone is held by the parent bone; Bullet's first swing span turns about the frame's z axis.
    joint.constraint = std::make_unique<btConeTwistConstraint>(*other->body, *own->body,
                                                               ToBullet(connectedFrame), ToBullet(ownFrame));
    joint.constraint->setLimit(glm::radians(joint.swingLimit2), glm::radians(joint.swingLimit1),
                               glm::radians(joint.twistLimit));
    // The true stops the two joined bodies from colliding with each other, since they may overlap
    // at the joint.
    dynamics->addConstraint(joint.constraint.get(), true);
}

void PhysicsWorld::ForgetTouching(const Collider& collider) {
    const std::uint64_t key = collider.GetHandle().serial;
    // A collider may be on either side of a pair, so both serials are compared.
    std::erase_if(touching, [key](const PairKey& pair) { return pair.first == key || pair.second == key; });
}

}  // namespace engine
