/*
 * Answers ray, sweep and overlap questions by handing Bullet callbacks that filter by layer and
 * turn its results into PhysicsHit or a plain yes or no. A query with usable input first calls
 * SyncTransforms, so moves made since the last step count. Filtering takes two rounds: QueryMayHit
 * judges the whole object before the costly test, and Hittable judges the collider that was met,
 * since one body can carry parts on several layers. Both turn triggers away. CastRay goes through
 * CastSegment, and the sphere and box sweeps share Sweep.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_internal.hpp"
#include "engine/physics/rigid_body.hpp"

// Segments, rays, sweeps and overlaps through the world as it is now.

namespace engine {

using namespace bullet;

struct PhysicsWorld::RayQuery final : btCollisionWorld::RayResultCallback {
    explicit RayQuery(LayerMask mask) : mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override {
        // For a convex part of a compound Bullet passes the child's index as m_triangleIndex;
        // ColliderOf ignores the number for other shapes.
        Collider* c = ColliderOf(result.m_collisionObject,
                                 result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1);
        // Returning the fraction unchanged makes Bullet carry on as if nothing was met, so the ray
        // can pass a part outside the mask and hit one behind it.
        if (!Hittable(c, mask)) return m_closestHitFraction;
        // Lowering the fraction makes Bullet drop anything farther, so the last hit stored is the
        // nearest.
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
        // Despite its name m_hitPointLocal is in world space here. A fraction of 0.25 on a sweep
        // of 8 gives a distance of 2.
        PhysicsHit hit{FromBullet(result.m_hitPointLocal), math::Normalize(FromBullet(normal)),
                       result.m_hitFraction * distance, Ref<Collider>(c)};
        if (all) {
            all->push_back(std::move(hit));
            // The fraction stays at 1, so hits beyond this one are still reported.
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
        // One overlap settles the answer, so the remaining objects are skipped.
        return !found && QueryMayHit(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask);
    }
    // Bullet may put the probe on either side, so the other object is picked by comparison. Shapes
    // that merely touch, at distance 0, do not count.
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

bool PhysicsWorld::QueryMayHit(const btCollisionObject* object, LayerMask mask) {
    // The user index tells which type the user pointer has, so each cast holds only under its own
    // case. A body passes if one of its solids is on a wanted layer.
    switch (object->getUserIndex()) {
        case kBodyObject:
            return (static_cast<const RigidBody*>(object->getUserPointer())->layers & mask) != 0;
        case kStaticObject:
            return (LayerBit(static_cast<const Collider*>(object->getUserPointer())->layer) & mask) != 0;
        default:
            return false;
    }
}

Collider* PhysicsWorld::ColliderOf(const btCollisionObject* object, int childIndex) {
    const btCollisionShape* shape = object->getCollisionShape();
    if (shape->isCompound()) {
        const auto* compound = static_cast<const btCompoundShape*>(shape);
        // A compound hit without a valid child index names no collider; Hittable turns the null
        // away.
        if (childIndex < 0 || childIndex >= compound->getNumChildShapes()) return nullptr;
        shape = compound->getChildShape(childIndex);
    }
    // Set by AddCollider on the collider's shape; the empty shape of a body without solids has
    // none.
    return static_cast<Collider*>(shape->getUserPointer());
}

bool PhysicsWorld::Hittable(const Collider* collider, LayerMask mask) {
    return collider && !collider->trigger && (LayerBit(collider->layer) & mask) != 0;
}

// --- queries

bool PhysicsWorld::CastSegment(Vector3 start, Vector3 end, LayerMask mask, PhysicsHit* hit) {
    const float length = glm::length(end - start);
    // Written this way round so that a NaN length is rejected along with zero.
    if (!(length > 0)) return false;
    SyncTransforms();
    const btVector3 from = ToBullet(start);
    const btVector3 to = ToBullet(end);
    RayQuery query(mask);
    dynamics->rayTest(from, to, query);
    if (!query.collider) return false;
    // On a miss the caller's hit is left as it was. For a segment from (0, 0, 0) to (0, 0, 10), a
    // fraction of 0.3 gives the point (0, 0, 3) and distance 3.
    if (hit)
        *hit = {FromBullet(from.lerp(to, query.m_closestHitFraction)),
                math::Normalize(FromBullet(query.normal)), query.m_closestHitFraction * length,
                Ref<Collider>(query.collider)};
    return true;
}

bool PhysicsWorld::CastRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                           PhysicsHit* hit) {
    // The direction need not be unit length: (0, 0, 2) with a maxDistance of 5 ends 5 units away.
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
    // The returned bool is not needed, as an empty list says the same.
    Sweep(box, center, orientation, direction, maxDistance, mask, nullptr, &hits);
    return hits;
}

bool PhysicsWorld::Sweep(const btConvexShape& shape, Vector3 start, Quaternion orientation, Vector3 direction,
                         float distance, LayerMask mask, PhysicsHit* hit, std::vector<PhysicsHit>* all) {
    const Vector3 dir = math::Normalize(direction);
    if (dir == Vector3(0) || !(distance > 0)) return false;
    SyncTransforms();
    const btQuaternion rotation = ToBullet(glm::normalize(orientation));
    SweepQuery query(mask, distance, all);
    // Both ends share one rotation, so the shape slides without turning.
    dynamics->convexSweepTest(&shape, btTransform(rotation, ToBullet(start)),
                              btTransform(rotation, ToBullet(start + dir * distance)), query);
    if (all) {
        // Bullet does not report hits in order of distance, so they are sorted nearest first; ties
        // may come out in either order.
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
    // The probe is not added to the world; contactTest only borrows it and its shape for this
    // call.
    btCollisionObject probe;
    probe.setCollisionShape(&box);
    probe.setWorldTransform(bullet::ToBullet(center, glm::normalize(orientation)));
    OverlapQuery query(&probe, mask);
    dynamics->contactTest(&probe, query);
    return query.found;
}

}  // namespace engine
