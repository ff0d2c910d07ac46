/*
 * Turns Bullet's contact manifolds into trigger and contact notifications. ReportContacts sorts
 * the current contacts by collider pair and walks them beside `touching`, the sorted pairs of the
 * previous report. The points of each new pair are copied out first; Deliver then prepares each
 * side's view and Notify calls the components. Callbacks therefore start only after the manifolds
 * have been read. The working lists are members, so they keep their capacity between steps.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/physics_world_internal.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/scene_object.hpp"

// The contact report of a step: the pairs that touch now and did not before, told to both sides.

namespace engine {

using namespace bullet;

void PhysicsWorld::ReportContacts(World& world) {
    // A pair touches while one of its manifolds holds a point; penetration alone would flicker.
    records.clear();
    const int manifolds = dispatcher->getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* manifold = dispatcher->getManifoldByIndexInternal(i);
        const int points = manifold->getNumContacts();
        if (points == 0) continue;
        // The lower serial goes first, so a pair has one key whichever way round Bullet lists its
        // bodies: serials 9 and 4 give {4, 9} with flipped set. Point -1 stands for the whole
        // manifold.
        auto add = [this, manifold](std::uint64_t k0, std::uint64_t k1, int point) {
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
    // Brings together the records of a pair spread over several manifolds or points, and gives the
    // order the walk below relies on.
    std::sort(records.begin(), records.end(),
              [](const ContactRecord& a, const ContactRecord& b) { return a.key < b.key; });

    nowTouching.clear();
    entered.clear();
    enteredPoints.clear();
    auto last = touching.begin();  // both sorted: one walk finds which pairs touched before
    // With (1,2) and (3,4) touching before and (1,2) and (2,5) now, `last` matches (1,2), then
    // moves on to (3,4), which differs, so (2,5) is new.
    for (size_t begin = 0; begin < records.size();) {
        const PairKey key = records[begin].key;
        size_t end = begin + 1;
        while (end < records.size() && records[end].key == key) ++end;
        nowTouching.push_back(key);
        while (last != touching.end() && *last < key) ++last;
        if (last == touching.end() || *last != key) {
            // Taken now: a notification may destroy a body, and its manifolds with it.
            const ContactRecord& first = records[begin];
            const btManifoldPoint& p = first.manifold->getContactPoint(first.point < 0 ? 0 : first.point);
            Collider* c0 = ColliderOf(first.manifold->getBody0(), p.m_index0);
            Collider* c1 = ColliderOf(first.manifold->getBody1(), p.m_index1);
            const size_t from = enteredPoints.size();
            for (size_t r = begin; r < end; ++r) {
                const ContactRecord& record = records[r];
                // A half-open range: point 2 gives 2 to 3, while -1 gives every point of the
                // manifold.
                const int low = record.point < 0 ? 0 : record.point;
                const int high = record.point < 0 ? record.manifold->getNumContacts() : record.point + 1;
                for (int j = low; j < high; ++j) {
                    const btManifoldPoint& q = record.manifold->getContactPoint(j);
                    // Bullet's normal points from body 1 towards body 0.
                    const Vector3 normal = FromBullet(q.m_normalWorldOnB);
                    // The flip is decided per record, since manifolds of one pair may order their
                    // bodies differently. Stored normals all point from the pair's second collider
                    // towards its first.
                    enteredPoints.push_back(
                        {FromBullet((q.getPositionWorldOnA() + q.getPositionWorldOnB()) * 0.5f),
                         record.flipped ? -normal : normal, q.getDistance()});
                }
            }
            // The points are kept as an index range because enteredPoints may reallocate as later
            // pairs are added.
            if (c0 && c1)
                entered.push_back(
                    {first.flipped ? c1 : c0, first.flipped ? c0 : c1, from, enteredPoints.size()});
        }
        begin = end;
    }
    // A pair that parted is not in the new list, so it is reported again when it next touches.
    touching.swap(nowTouching);
    for (const EnteredPair& pair : entered) Deliver(world, pair);
}

void PhysicsWorld::Deliver(World& world, const EnteredPair& pair) {
    Collider& a = *pair.a;
    Collider& b = *pair.b;
    // An earlier notification of this step may have destroyed one of them.
    auto bothAlive = [&a, &b] { return a.IsAlive() && b.IsAlive(); };
    if (!bothAlive()) return;
    // One trigger is enough to make the pair a trigger pair: both sides hear of the overlap,
    // without points or velocities.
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
        // The second side needs the normal pointing towards itself.
        point.normal = -point.normal;
        pointsB.push_back(point);
    }
    // A collider without a body counts as still: a body falling at (0,-3,0) onto a static floor is
    // told (0,-3,0), and the floor (0,3,0).
    const Vector3 velocityA = a.body ? a.body->velocityBeforeStep : Vector3(0);
    const Vector3 velocityB = b.body ? b.body->velocityBeforeStep : Vector3(0);
    const Contact forA{&a, &b, b.body, velocityA - velocityB, pointsA};
    Notify(world, a, "contact", [&forA](Component& c) { c.OnContact(forA); });
    if (!bothAlive()) return;
    const Contact forB{&b, &a, a.body, velocityB - velocityA, pointsB};
    Notify(world, b, "contact", [&forB](Component& c) { c.OnContact(forB); });
}

template <class F>
void PhysicsWorld::Notify(World& world, Collider& side, const char* step, F&& call) {
    // Listed first: a notification may add or destroy components.
    recipients.clear();
    for (const auto& c : side.Owner().Components()) recipients.push_back(c.get());
    // The body's object hears it as well when the collider sits on another object; on the same
    // object its components would be called twice.
    if (RigidBody* body = side.body; body && &body->Owner() != &side.Owner())
        for (const auto& c : body->Owner().Components()) recipients.push_back(c.get());
    // Checked just before each call, so a component that an earlier recipient disabled is passed
    // over.
    for (Component* c : recipients)
        if (c->IsActiveAndEnabled()) world.Guard(*c, step, [&call, c] { call(*c); });
}

}  // namespace engine
