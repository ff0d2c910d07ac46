// One idle level of the real game, headless, with no touches: the arena, the boss, the rifle, the
// managers and the interface built from the shipped data, run in whole 1/60 s frames (the animator
// poses the kinematic bones, Bullet steps them, routines and the interface run). The peer is raw
// Bullet stepping the same bodies in the same run: a btDiscreteDynamicsWorld mirroring every body
// and enabled collider of the built world (shapes, poses, masses, kinematic flags and joints; bodies
// with collision detection off never pair, as in the engine), its kinematic bodies driven by the
// poses the animator gave them, recorded from a game run and replayed cyclically. A third row times
// the engine's physics step alone inside the same frames.
//
// Medians of five runs; the ratio to raw Bullet and the targets (0.1 ms a frame, at most twice the
// raw step) are printed after the table, reported, never asserted. The frame and raw rows count the
// allocations per frame after the warm-up, of operator new and of Bullet's own allocator; the raw row
// also counts what it mirrored (bodies by kind, joints, bodies the animator moves, overlapping pairs).

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <memory>
#include <numbers>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "content/game_scene.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/prefs/prefs_store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"
#include "game/data_loader.hpp"
#include "support/allocation_count.hpp"
#include "support/ratio_report.hpp"
#include "support/raw_bullet.hpp"

namespace {

using bench_support::Bt;

using engine::Quaternion;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kWarmUpFrames = 300;    // 5 s: the level is loaded, the boss flashes, talks and sways
constexpr int kRecordedFrames = 600;  // 10 s of bone poses for the raw peer, replayed cyclically
constexpr int kMeasuredFrames = 1800;
constexpr int kRepetitions = 5;
constexpr double kTargetFrameMs = 0.1;
constexpr double kTargetRatio = 2.0;

long bulletAllocations = 0;

void* CountingAlloc(size_t size) {
    ++bulletAllocations;
    return std::malloc(size);
}

void CountingFree(void* memory) {
    std::free(memory);
}

std::filesystem::path DataFolder() {
    if (const char* source = std::getenv("BOSS_ARENA_SOURCE"))
        return std::filesystem::path(source) / "assets/data";
    return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets/data";
}

// --- the game

// The whole game as the headless runner has it: its own preference file, a portrait 540 x 960
// screen, touch input nobody touches and the null mixer.
class Game {
  public:
    Game()
        : prefsFile(std::filesystem::temp_directory_path() /
                    ("boss_arena_level_bench_" + std::to_string(::getpid()) + ".json")) {
        std::filesystem::remove(prefsFile);
        prefs = std::make_unique<engine::PrefsStore>(prefsFile);
        engine::PrefsStore::SetCurrent(prefs.get());
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        world = std::make_unique<engine::World>();
        world->GetOrAddSystem<engine::TouchInput>();
        world->AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        catalog = content::RegisterContent(*world);
        DataLoadResult loaded = LoadGameAssets(DataFolder(), catalog);
        if (!loaded.assets) throw std::runtime_error("the game data does not load: " + loaded.error);
        assets = *loaded.assets;
        scene = content::BuildGameScene(*world, catalog, assets);
    }
    ~Game() {
        world.reset();
        engine::PrefsStore::SetCurrent(nullptr);
        prefs.reset();
        std::filesystem::remove(prefsFile);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    engine::World& World() { return *world; }
    void Frame() { world->Frame(kFrame); }

  private:
    std::filesystem::path prefsFile;
    std::unique_ptr<engine::PrefsStore> prefs;
    std::unique_ptr<engine::World> world;
    ContentCatalog catalog;
    GameAssets assets;
    content::GameScene scene;
};

// --- poses, as the physics layer composes them

struct Pose {
    Vector3 position{0};
    Quaternion rotation = engine::math::Identity();
};

Pose WorldPose(const engine::Transform& t) {
    return {t.Position(), t.Rotation()};
}

Pose Compose(const Pose& frame, const Pose& local) {
    return {frame.position + frame.rotation * local.position, frame.rotation * local.rotation};
}

Pose Relative(const Pose& frame, const Pose& pose) {
    const Quaternion inverse = glm::inverse(frame.rotation);
    return {inverse * (pose.position - frame.position), inverse * pose.rotation};
}

btTransform Bt(const Pose& pose) {
    const Quaternion q = pose.rotation;
    return btTransform(btQuaternion(q.x, q.y, q.z, q.w), Bt(pose.position));
}

Pose ColliderPose(const engine::Collider& c) {
    const engine::Transform& t = c.GetTransform();
    return {t.TransformPoint(c.Center()), t.Rotation()};
}

// x along the twist axis, y along the swing axis made normal to it.
Quaternion JointBasis(Vector3 axis, Vector3 swingAxis) {
    Vector3 x = engine::math::Normalize(axis);
    if (x == Vector3(0)) x = engine::math::Right;
    Vector3 y = engine::math::Normalize(swingAxis - x * glm::dot(x, swingAxis));
    if (y == Vector3(0))
        y = engine::math::Normalize(
            glm::cross(std::abs(x.y) < 0.9f ? engine::math::Up : engine::math::Right, x));
    return glm::normalize(glm::quat_cast(glm::mat3(x, y, glm::cross(x, y))));
}

float Damping(float rate) {
    return 1.0f - std::exp(-std::max(rate, 0.0f));
}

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

std::vector<JointRest> CaptureJointRests(engine::World& world) {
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

MadeShape MakeShape(const engine::Collider& c) {
    const Vector3 s = glm::abs(c.GetTransform().LossyScale());
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&c)) {
        const Vector3 size = glm::abs(box->Size() * s);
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
const engine::RigidBody* BodyOf(const engine::Collider& c) {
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
                    throw std::runtime_error("the layer matrix has a pair of the level's layers switched off: "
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

    // One fixed step with the kinematic bodies where the animator put their transforms. Not inlined,
    // so that a profiler can count it apart.
    [[gnu::noinline]] void Step(const std::vector<Pose>& transformPoses) {
        for (size_t i = 0; i < kinematics.size(); ++i)
            kinematics[i].motion->setWorldTransform(Bt(Compose(transformPoses[i], kinematics[i].centre)));
        dynamics.stepSimulation(kFrame, 0);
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
        object->setWorldTransform(Bt(ColliderPose(c)));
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
        info.m_startWorldTransform = Bt(ColliderPose(c));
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
                compound->addChildShape(Bt(Relative(pose, ColliderPose(*c))), Keep(std::move(made.shape)));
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
                      Quaternion(q.w(), q.x(), q.y(), q.z())};
            shape = Keep(std::move(compound));
        }
        centres[&b] = centre;

        const bool kinematic = b.IsKinematic();
        btDefaultMotionState* motion = nullptr;
        if (kinematic)
            motion =
                motions.emplace_back(std::make_unique<btDefaultMotionState>(Bt(Compose(pose, centre)))).get();
        btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0 : mass, motion, shape,
                                                      kinematic ? btVector3(0, 0, 0) : inertia);
        info.m_startWorldTransform = Bt(Compose(pose, centre));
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
            *other->second, *own->second, Bt(connectedFrame), Bt(ownFrame)));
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
struct RecordedLevel {
    std::unique_ptr<RawBulletLevel> raw;
    std::vector<std::vector<Pose>> track;

    // Kinematic bodies the animator moves at all in the recording.
    int Moving() const {
        int moving = 0;
        for (size_t i = 0; i < track.front().size(); ++i)
            moving += std::any_of(track.begin(), track.end(), [&](const std::vector<Pose>& poses) {
                return poses[i].position != track.front()[i].position ||
                       poses[i].rotation != track.front()[i].rotation;
            });
        return moving;
    }
};

RecordedLevel Record() {
    Game game;
    const std::vector<JointRest> rests = CaptureJointRests(game.World());
    for (int f = 0; f < kWarmUpFrames; ++f) game.Frame();
    RecordedLevel level;
    level.raw = std::make_unique<RawBulletLevel>(game.World(), rests);
    const auto& sources = level.raw->KinematicSources();
    for (int f = 0; f < kRecordedFrames; ++f) {
        game.Frame();
        std::vector<Pose>& poses = level.track.emplace_back();
        for (const engine::RigidBody* b : sources) poses.push_back(WorldPose(b->GetTransform()));
    }
    return level;
}

// --- the benchmarks

struct Counts {
    long news;
    long bulletNews;
};

Counts Now() {
    return {bench_support::allocationCount, bulletAllocations};
}

void ReportAllocations(benchmark::State& state, Counts before) {
    const auto perFrame = [&state](long count) {
        return benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
    };
    const Counts after = Now();
    state.counters["allocs_per_frame"] = perFrame(after.news - before.news);
    state.counters["bullet_allocs_per_frame"] = perFrame(after.bulletNews - before.bulletNews);
}

void BM_RawBulletLevel(benchmark::State& state) {
    RecordedLevel level;
    try {
        level = Record();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    // The game world is gone: only Bullet's own world is stepped.
    size_t frame = 0;
    for (int f = 0; f < kWarmUpFrames; ++f) level.raw->Step(level.track[frame++ % level.track.size()]);
    const Counts before = Now();
    for (auto _ : state) level.raw->Step(level.track[frame++ % level.track.size()]);
    ReportAllocations(state, before);
    const Inventory& n = level.raw->Counts();
    state.counters["kinematic"] = n.kinematicBodies;
    state.counters["dynamic"] = n.dynamicBodies;
    state.counters["detect_off"] = n.bodiesWithoutDetection;
    state.counters["static"] = n.staticColliders;
    state.counters["triggers"] = n.triggers;
    state.counters["joints"] = n.joints;
    state.counters["moving"] = level.Moving();
    state.counters["pairs"] = level.raw->OverlappingPairs();
}

void BM_LevelFrame(benchmark::State& state) {
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    for (int f = 0; f < kWarmUpFrames; ++f) game->Frame();
    engine::PhysicsWorld& physics = engine::PhysicsWorld::Of(game->World());
    const std::uint64_t steps = physics.StepCount();
    const Counts before = Now();
    for (auto _ : state) game->Frame();
    ReportAllocations(state, before);
    state.counters["steps_per_frame"] =
        static_cast<double>(physics.StepCount() - steps) / static_cast<double>(state.iterations());
}

// Brackets the physics world's step inside the frame: systems of an earlier and of a later place
// are called on each fixed step just before and just after it.
struct StepTimer {
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::duration total{};
};

class StepStart final : public engine::WorldSystem {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::UiEvents;
    explicit StepStart(StepTimer& timer) : timer(timer) {}
    void PhysicsStep(engine::World&, float) override { timer.start = std::chrono::steady_clock::now(); }

  private:
    StepTimer& timer;
};

class StepStop final : public engine::WorldSystem {
  public:
    static constexpr engine::SystemPlace kPlace = engine::SystemPlace::UiElements;
    explicit StepStop(StepTimer& timer) : timer(timer) {}
    void PhysicsStep(engine::World&, float) override {
        timer.total += std::chrono::steady_clock::now() - timer.start;
    }

  private:
    StepTimer& timer;
};

void BM_LevelPhysicsStep(benchmark::State& state) {
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>();
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    StepTimer timer;
    game->World().AddSystem<StepStart>(timer);
    game->World().AddSystem<StepStop>(timer);
    for (int f = 0; f < kWarmUpFrames; ++f) game->Frame();
    for (auto _ : state) {
        timer.total = {};
        game->Frame();
        state.SetIterationTime(std::chrono::duration<double>(timer.total).count());
    }
}

void Measure(benchmark::internal::Benchmark* b) {
    b->Iterations(kMeasuredFrames)->Repetitions(kRepetitions)->Unit(benchmark::kMicrosecond);
    b->ComputeStatistics("min",
                         [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_RawBulletLevel)->Apply(Measure);
BENCHMARK(BM_LevelFrame)->Apply(Measure);
BENCHMARK(BM_LevelPhysicsStep)->Apply(Measure)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    // Before Bullet allocates anything.
    btAlignedAllocSetCustom(&CountingAlloc, &CountingFree);
    engine::Log::SetStderrEnabled(false);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bench_support::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const std::string suffix =
        "/iterations:" + std::to_string(kMeasuredFrames) + "/repeats:" + std::to_string(kRepetitions);
    const auto time = [&reporter](const std::string& name) {
        auto it = reporter.times.find(name);
        return it == reporter.times.end() ? -1.0 : it->second;  // in the table's unit, microseconds
    };
    const double raw = time("BM_RawBulletLevel" + suffix);
    const double frame = time("BM_LevelFrame" + suffix);
    const double step = time("BM_LevelPhysicsStep" + suffix + "/manual_time");
    if (frame > 0 && raw > 0) std::printf("ratio BM_LevelFrame / BM_RawBulletLevel = %.3f\n", frame / raw);
    if (step > 0 && raw > 0)
        std::printf("ratio BM_LevelPhysicsStep / BM_RawBulletLevel = %.3f\n", step / raw);
    if (frame > 0)
        std::printf("target frame <= %.3f ms: %.4f ms, %s\n", kTargetFrameMs, frame / 1000,
                    frame / 1000 <= kTargetFrameMs ? "met" : "missed");
    if (frame > 0 && raw > 0)
        std::printf("target frame <= %.1fx raw step: %.2fx, %s\n", kTargetRatio, frame / raw,
                    frame / raw <= kTargetRatio ? "met" : "missed");
    benchmark::Shutdown();
    return 0;
}
