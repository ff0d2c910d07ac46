#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/physics/collision_matrix.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/physics_hit.hpp"
#include "engine/scene/world.hpp"

class btBroadphaseInterface;
struct btBroadphaseProxy;
struct btDefaultCollisionConstructionInfo;
class btCollisionDispatcher;
class btCollisionObject;
class btCollisionShape;
class btConvexShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btSequentialImpulseConstraintSolver;

namespace engine {

class CharacterJoint;
class Collider;
class RigidBody;

// The world's Bullet simulation. Rigid bodies, colliders and character joints join it when they are
// enabled and leave it when they are disabled or destroyed.
//
// Each fixed step: kinematic bodies, static colliders and triggers take their transforms' world
// poses (and moved dynamic bodies are teleported), continuous forces are applied, Bullet steps once,
// dynamic bodies write their poses back, then "on contact" and "trigger" are delivered for every pair
// of colliders that touches now and did not at the previous step: to the active components of both
// colliders' objects and of their bodies' objects, each told of the other collider. Pairs go in the
// order their colliders were made; a collider destroyed by an earlier notification is told nothing.
//
// Pairs are filtered by the layer matrix alone, never by Bullet's static and kinematic groups, with
// these rules: a body's own colliders never touch each other; a body with collision detection off
// touches nothing; a solid pair needs a dynamic body on one side; a trigger reports every collider
// it overlaps, static ones included.
//
// Queries take a mask of layers, never hit triggers, and see the transforms as they are now.
class PhysicsWorld final : public WorldSystem {
  public:
    static constexpr SystemPlace kPlace = SystemPlace::Physics;
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The physics of `world`, made on first use.
    static PhysicsWorld& Of(World& world) { return world.GetOrAddSystem<PhysicsWorld>(); }
    static PhysicsWorld& Current() { return Of(World::Current()); }

    // How the world sets Bullet up; the benchmarks' raw-Bullet peers use it too. Its pools of contact
    // manifolds and collision algorithms are sized for an arena's few dozen bodies (256 pairs):
    // Bullet's own 4,096 of each take about 4.4 MB, every page touched when made. A pair past a full
    // pool is allocated on its own.
    static btDefaultCollisionConstructionInfo CollisionSettings();

    Vector3 Gravity() const;
    void SetGravity(Vector3 value);
    const CollisionMatrix& Matrix() const { return matrix; }
    void SetLayersCollide(int a, int b, bool collide);
    std::uint64_t StepCount() const { return steps; }

    // The first collider crossed from `start` to `end`.
    bool CastSegment(Vector3 start, Vector3 end, LayerMask mask, PhysicsHit* hit = nullptr);
    bool CastRay(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                 PhysicsHit* hit = nullptr);
    // The first collider met by a sphere or a box moved from its start along `direction`.
    bool SweepSphere(Vector3 origin, float radius, Vector3 direction, float maxDistance, LayerMask mask,
                     PhysicsHit* hit = nullptr);
    bool SweepBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, Vector3 direction,
                  float maxDistance, LayerMask mask, PhysicsHit* hit = nullptr);
    // Every collider met by the swept box, nearest first.
    std::vector<PhysicsHit> SweepBoxAll(Vector3 center, Vector3 halfExtents, Quaternion orientation,
                                        Vector3 direction, float maxDistance, LayerMask mask);
    // Whether any collider overlaps the box.
    bool OverlapBox(Vector3 center, Vector3 halfExtents, Quaternion orientation, LayerMask mask);

    void PhysicsStep(World& world, float dt) override;

  private:
    friend class Collider;
    friend class RigidBody;
    friend class CharacterJoint;
    struct PairFilter;
    struct RayQuery;
    struct SweepQuery;
    struct OverlapQuery;
    struct ContactRecord;
    struct EnteredPair;
    using PairKey = std::pair<std::uint64_t, std::uint64_t>;

    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddBody(RigidBody& body);
    void AdoptColliders(RigidBody& body, const Transform& t);
    void RemoveBody(RigidBody& body);
    void AddJoint(CharacterJoint& joint);
    void RemoveJoint(CharacterJoint& joint);
    void MarkDirty(RigidBody& body);

    RigidBody* FindBody(const Collider& collider) const;
    void Attach(Collider& collider, RigidBody* body);
    void Detach(Collider& collider);
    void AddOwnObject(Collider& collider);
    void RemoveOwnObject(Collider& collider);
    void Rebuild(RigidBody& body);
    void ReleaseBulletBody(RigidBody& body);
    void RemoveConstraintsOf(const RigidBody& body);
    void ReconcileJoints();
    void TryJoin(CharacterJoint& joint);
    void ForgetTouching(const Collider& collider);

    bool Sweep(const btConvexShape& shape, Vector3 start, Quaternion orientation, Vector3 direction,
               float distance, LayerMask mask, PhysicsHit* hit, std::vector<PhysicsHit>* all);
    // Gives Bullet the poses the transforms have now. Each moved object's bounding box is refreshed
    // at once, or, when `movedObjects` is given, listed there for the step to refresh if it must.
    void SyncTransforms(std::vector<btCollisionObject*>* movedObjects = nullptr);
    bool StepRefreshesBoxesInTime(float dt) const;
    void ApplyForces();
    void WriteBack();
    void ReportContacts(World& world);
    void Deliver(World& world, const EnteredPair& pair);
    template <class F>
    void Notify(World& world, Collider& side, const char* step, F&& call);

    static bool PairAllowed(const btBroadphaseProxy& a, const btBroadphaseProxy& b);
    static bool ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b);
    static bool QueryMayHit(const btCollisionObject* object, LayerMask mask);
    static Collider* ColliderOf(const btCollisionObject* object, int childIndex);
    static bool Hittable(const Collider* collider, LayerMask mask);

    std::unique_ptr<PairFilter> pairFilter;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btBroadphaseInterface> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> dynamics;
    CollisionMatrix matrix;

    std::vector<RigidBody*> bodies;  // parents before children once sorted
    std::vector<Collider*> colliders;
    std::vector<CharacterJoint*> joints;
    std::vector<RigidBody*> dirtyBodies;
    // Shapes of colliders that left, kept until no stale Bullet body can refer to them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;

    // Scratch of the step and its contact report, kept so that steady steps do not allocate.
    std::vector<ContactRecord> records;
    std::vector<PairKey> touching;  // sorted; the pairs that touched at the last step
    std::vector<PairKey> nowTouching;
    std::vector<EnteredPair> entered;
    std::vector<ContactPoint> enteredPoints;
    std::vector<ContactPoint> pointsA;
    std::vector<ContactPoint> pointsB;
    std::vector<Component*> recipients;
    std::vector<btCollisionObject*> movedObjects;
    std::vector<Collider*> ownObjectColliders;

    std::uint64_t steps = 0;
    bool bodyOrderDirty = false;
    bool jointsDirty = false;
};

}  // namespace engine
