// Many live projectiles in one headless world: N of the game's rockets (a trigger capsule carried
// straight on by its own frame callback, a model of six parts, a smoke trail and a nozzle fire) or
// of its bees (a swept body flown by physics, a wing-beat animation), spread over a lattice and
// flying away from the viewer, against raw Bullet moving the same bodies the same way in the same
// run: kinematic trigger capsules put forward every step for the rockets, dynamic spheres at the
// same speed for the bees. A third pair holds the rockets at speed 0, their trails still burning,
// against the same capsules standing. The game's projectiles pass one another, so neither side
// pairs any.
//
// Times are the process's CPU time per frame, medians of five interleaved runs, at 100, 1,000 and
// 5,000 projectiles; the ratios to raw Bullet follow the table.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <ctime>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "content/game_scene.hpp"
#include "content/weapon_content.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "support/ratio_report.hpp"
#include "support/raw_bullet.hpp"
#include "weapons/bee_bullet.hpp"
#include "weapons/rocket_bullet.hpp"

namespace {

using bench_support::Bt;
using engine::Vector3;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kSpeed = 2;  // units per second along +z, the same for every projectile
// A projectile removes itself 5 s after it starts: warm-up and measured frames fit in that.
constexpr int kWarmUpFrames = 60;  // the trails fill up
constexpr int kMeasuredFrames = 180;
constexpr int kRepetitions = 5;
constexpr int kCounts[] = {100, 1000, 5000};

// The rocket's capsule and the bee's sphere, as the game's templates make them.
constexpr float kRocketRadius = 0.12f, kRocketHeight = 0.8f;
constexpr float kBeeRadius = 0.18f, kBeeMass = 0.3f;

enum class Kind { Rocket, ParkedRocket, Bee };

float SpeedOf(Kind kind) {
    return kind == Kind::ParkedRocket ? 0 : kSpeed;
}

Vector3 StartOf(int i) {
    constexpr int kSide = 50;
    constexpr float kSpacing = 1.0f;
    return {(static_cast<float>(i % kSide) - kSide / 2.0f) * kSpacing,
            1.0f + static_cast<float>(i / kSide % kSide) * kSpacing,
            static_cast<float>(i / (kSide * kSide)) * 2};
}

double ProcessCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

class EngineScene {
  public:
    EngineScene(Kind kind, int count) {
        catalog = content::RegisterContent(world);
        const engine::SceneObject* source = world.LoadTemplate(kind == Kind::Bee ? "Bee" : "Rocket");
        for (int i = 0; i < count; ++i) {
            engine::SceneObject& copy = world.Instantiate(*source, StartOf(i), engine::math::Identity());
            if (kind != Kind::Bee) {
                auto& rocket = *copy.GetComponent<RocketBullet>();
                rocket.moveDir = {0, 0, 1};
                rocket.speed = SpeedOf(kind);
            } else {
                copy.GetComponent<BeeBullet>()->rigid->SetVelocity({0, 0, kSpeed});
            }
        }
    }
    void Frame() { world.Frame(kFrame); }

  private:
    engine::World world;
    ContentCatalog catalog;
};

class RawBulletScene {
  public:
    RawBulletScene(Kind kind, int count)
        : kind(kind),
          dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          capsule(kRocketRadius, kRocketHeight),
          sphere(kBeeRadius) {
        world.setGravity(btVector3(0, -9.81f, 0));
        constexpr int kGroup = 1 << content::kProjectileLayer;
        for (int i = 0; i < count; ++i) {
            if (kind != Kind::Bee) {
                auto& object = rockets.emplace_back(std::make_unique<btCollisionObject>());
                object->setCollisionShape(&capsule);
                object->getWorldTransform().setOrigin(Bt(StartOf(i)));
                object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                                          btCollisionObject::CF_KINEMATIC_OBJECT);
                object->forceActivationState(DISABLE_DEACTIVATION);
                world.addCollisionObject(object.get(), kGroup, ~kGroup);
            } else {
                btVector3 inertia(0, 0, 0);
                sphere.calculateLocalInertia(kBeeMass, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(kBeeMass, nullptr, &sphere, inertia);
                info.m_startWorldTransform.setOrigin(Bt(StartOf(i)));
                auto& body = bees.emplace_back(std::make_unique<btRigidBody>(info));
                body->setCcdMotionThreshold(kBeeRadius);
                body->setCcdSweptSphereRadius(0.8f * kBeeRadius);
                world.addRigidBody(body.get(), kGroup, ~kGroup);
                body->setGravity(btVector3(0, 0, 0));
                body->setLinearVelocity(btVector3(0, 0, kSpeed));
            }
        }
    }
    ~RawBulletScene() {
        for (auto& object : rockets) world.removeCollisionObject(object.get());
        for (auto& body : bees) world.removeRigidBody(body.get());
    }
    void Frame() {
        if (kind == Kind::Rocket) {
            const btVector3 step(0, 0, SpeedOf(kind) * kFrame);
            for (auto& object : rockets) {
                object->getWorldTransform().getOrigin() += step;
                world.updateSingleAabb(object.get());
            }
        }
        world.stepSimulation(kFrame, 0);
    }

  private:
    Kind kind;
    btDefaultCollisionConfiguration configuration{engine::PhysicsWorld::CollisionSettings()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btCapsuleShapeZ capsule;
    btSphereShape sphere;
    std::vector<std::unique_ptr<btCollisionObject>> rockets;
    std::vector<std::unique_ptr<btRigidBody>> bees;
};

// Each iteration is one frame, timed by the CPU time it took.
template <class Scene>
void RunFrames(benchmark::State& state, Kind kind) {
    Scene scene(kind, static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpFrames; ++i) scene.Frame();
    double total = 0;
    for (auto _ : state) {
        const double start = ProcessCpuSeconds();
        scene.Frame();
        const double took = ProcessCpuSeconds() - start;
        state.SetIterationTime(took);
        total += took;
    }
    // Flat from 100 to 5,000 when the cost grows with the count alone.
    state.counters["ns_per_projectile"] =
        total * 1e9 / (static_cast<double>(state.iterations()) * static_cast<double>(state.range(0)));
}

void BM_Rockets(benchmark::State& state) {
    RunFrames<EngineScene>(state, Kind::Rocket);
}
void BM_RawBulletRockets(benchmark::State& state) {
    RunFrames<RawBulletScene>(state, Kind::Rocket);
}
void BM_ParkedRockets(benchmark::State& state) {
    RunFrames<EngineScene>(state, Kind::ParkedRocket);
}
void BM_RawBulletParkedRockets(benchmark::State& state) {
    RunFrames<RawBulletScene>(state, Kind::ParkedRocket);
}
void BM_Bees(benchmark::State& state) {
    RunFrames<EngineScene>(state, Kind::Bee);
}
void BM_RawBulletBees(benchmark::State& state) {
    RunFrames<RawBulletScene>(state, Kind::Bee);
}

void Frames(benchmark::internal::Benchmark* b) {
    for (int n : kCounts) b->Arg(n);
    b->Iterations(kMeasuredFrames)->Repetitions(kRepetitions)->UseManualTime()->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_Rockets)->Apply(Frames);
BENCHMARK(BM_RawBulletRockets)->Apply(Frames);
BENCHMARK(BM_ParkedRockets)->Apply(Frames);
BENCHMARK(BM_RawBulletParkedRockets)->Apply(Frames);
BENCHMARK(BM_Bees)->Apply(Frames);
BENCHMARK(BM_RawBulletBees)->Apply(Frames);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    const std::string run = "/iterations:" + std::to_string(kMeasuredFrames) +
                            "/repeats:" + std::to_string(kRepetitions) + "/manual_time";
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const char* kind : {"Rockets", "ParkedRockets", "Bees"})
        for (int n : kCounts) {
            const std::string arg = "/" + std::to_string(n);
            pairs.push_back(
                {"BM_" + std::string(kind) + arg + run, "BM_RawBullet" + std::string(kind) + arg + run});
        }
    return bench_support::RunWithRatios(argc, argv, pairs);
}
