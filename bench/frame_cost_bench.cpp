// The cost of a whole headless frame with many live bodies: N spheres (continuous collision, an
// audio source each that knocks on every hard contact, as the game's thrown balls do) fall and bounce
// in a walled box, every one thrown again every two seconds, staggered, so the steps stay alike
// however long the run. The engine runs whole frames (one fixed step each) with what a headless run
// has besides the scene: touch input, the null mixer and a canvas with a button. Raw Bullet steps the
// same bodies (same shapes, same start, same throws) in the same run. A second pair spawns N bodies
// at once and runs one frame, against raw Bullet adding and stepping as many. Ratios to raw Bullet
// follow the table, at 200, 1,000 and 5,000 bodies (medians of five runs); the frame rows count the
// knocks (one-shots played) per frame.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/input/touch_input.hpp"
#include "engine/log/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/contact.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/button.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "support/ratio_report.hpp"
#include "support/raw_bullet.hpp"

namespace {

using bench_support::Bt;

using engine::Vector3;

constexpr float kStep = 1.0f / 60.0f;
constexpr float kRadius = 0.2f;
constexpr float kMass = 0.5f;
constexpr float kAngularDrag = 0.05f;  // the engine's default, given to the raw bodies too
constexpr int kRethrowPeriod = 120;    // steps
constexpr int kWarmUpSteps = 240;
constexpr int kMeasuredSteps = 300;
constexpr int kRepetitions = 5;
constexpr int kCounts[] = {200, 1000, 5000};

// The box: a floor and four walls, as centre and full size.
struct Slab {
    Vector3 centre;
    Vector3 size;
};
constexpr float kHalfWidth = 20;
constexpr float kWallHeight = 4;
const Slab kBox[] = {
    {{0, -0.5f, 0}, {2 * kHalfWidth, 1, 2 * kHalfWidth}},
    {{-kHalfWidth - 0.5f, kWallHeight / 2, 0}, {1, kWallHeight, 2 * kHalfWidth}},
    {{kHalfWidth + 0.5f, kWallHeight / 2, 0}, {1, kWallHeight, 2 * kHalfWidth}},
    {{0, kWallHeight / 2, -kHalfWidth - 0.5f}, {2 * kHalfWidth, kWallHeight, 1}},
    {{0, kWallHeight / 2, kHalfWidth + 0.5f}, {2 * kHalfWidth, kWallHeight, 1}},
};

// Each sphere has its own spot on a lattice over the box, thrown from there down and sideways.
struct Throw {
    Vector3 position;
    Vector3 velocity;
};

Throw ThrowOf(int sphere) {
    constexpr int kSide = 64;
    constexpr float kSpacing = 0.6f;
    const int column = sphere % kSide;
    const int row = (sphere / kSide) % kSide;
    const int layer = sphere / (kSide * kSide);
    const Vector3 position{(static_cast<float>(column) - kSide / 2.0f) * kSpacing,
                           2.0f + 1.0f * static_cast<float>(layer),
                           (static_cast<float>(row) - kSide / 2.0f) * kSpacing};
    const float angle = 2.4f * static_cast<float>(sphere);
    const Vector3 velocity{4 * std::cos(angle), -2, 4 * std::sin(angle)};
    return {position, velocity};
}

bool ThrownAt(int sphere, int count, int step) {
    return (step + sphere * kRethrowPeriod / count) % kRethrowPeriod == 0;
}

std::shared_ptr<engine::AudioClip> KnockClip() {
    const int rate = engine::kAudioSampleRate;
    std::vector<float> samples(static_cast<size_t>(rate / 8));
    for (size_t i = 0; i < samples.size(); ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(rate);
        samples[i] = 0.5f * std::exp(-t * 30) * std::sin(2 * std::numbers::pi_v<float> * 440 * t);
    }
    return engine::AudioClip::FromSamples("Knock", std::move(samples), 1);
}

// Knocks when it hits something hard enough.
class Knocker : public engine::Component {
  public:
    static inline long knocks = 0;  // in the whole program
    std::shared_ptr<engine::AudioClip> knock;
    void OnContact(const engine::Contact& contact) override {
        if (glm::length(contact.relativeVelocity) < 1.0f) return;
        if (auto* source = Owner().GetComponent<engine::AudioSource>()) source->PlayOneShot(knock, 0.8f);
        ++knocks;
    }
};

class RawBulletScene {
  public:
    explicit RawBulletScene(int count)
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          sphereShape(kRadius) {
        world.setGravity(btVector3(0, -9.81f, 0));
        for (const Slab& slab : kBox) {
            auto& shape = slabShapes.emplace_back(std::make_unique<btBoxShape>(Bt(slab.size * 0.5f)));
            auto& object = slabs.emplace_back(std::make_unique<btCollisionObject>());
            object->setCollisionShape(shape.get());
            object->getWorldTransform().setOrigin(Bt(slab.centre));
            object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
            world.addCollisionObject(object.get());
        }
        Spawn(count);
    }

    ~RawBulletScene() {
        for (auto& body : spheres) world.removeRigidBody(body.get());
        for (auto& object : slabs) world.removeCollisionObject(object.get());
    }

    void Step(int step) {
        const int count = static_cast<int>(spheres.size());
        for (int i = 0; i < count; ++i) {
            if (!ThrownAt(i, count, step)) continue;
            const Throw t = ThrowOf(i);
            bench_support::Rethrow(*spheres[static_cast<size_t>(i)], t.position, t.velocity);
        }
        world.stepSimulation(kStep, 0);
    }

    // Adds `more` spheres at once, as a burst of spawns does.
    void Spawn(int more) {
        const int first = static_cast<int>(spheres.size());
        for (int i = first; i < first + more; ++i) AddSphere(i);
    }

  private:
    void AddSphere(int i) {
        const Throw t = ThrowOf(i);
        btVector3 inertia(0, 0, 0);
        sphereShape.calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &sphereShape, inertia);
        info.m_startWorldTransform.setOrigin(Bt(t.position));
        info.m_angularDamping = 1 - std::exp(-kAngularDrag);
        auto& body = spheres.emplace_back(std::make_unique<btRigidBody>(info));
        body->setCcdMotionThreshold(kRadius);
        body->setCcdSweptSphereRadius(0.8f * kRadius);
        world.addRigidBody(body.get());
        body->setLinearVelocity(Bt(t.velocity));
    }

    btDefaultCollisionConfiguration configuration{engine::PhysicsWorld::CollisionSettings()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btSphereShape sphereShape;
    std::vector<std::unique_ptr<btBoxShape>> slabShapes;
    std::vector<std::unique_ptr<btCollisionObject>> slabs;
    std::vector<std::unique_ptr<btRigidBody>> spheres;
};

class EngineScene {
  public:
    explicit EngineScene(int count) {
        world.GetOrAddSystem<engine::TouchInput>();
        world.AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        for (const Slab& slab : kBox) {
            engine::SceneObject& object = world.CreateObject("wall");
            object.GetTransform().SetPosition(slab.centre);
            object.AddComponent<engine::BoxCollider>(slab.size);
        }
        engine::SceneObject& canvas = world.CreateObject("Canvas");
        canvas.AddComponent<engine::Canvas>();
        engine::SceneObject& button = world.CreateObject("Button", &canvas.GetTransform());
        engine::RectTransform::On(button).SetSizeDelta({420, 140});
        button.AddComponent<engine::Image>();
        button.AddComponent<engine::Button>();

        world.RegisterTemplate("Ball", [](engine::World& w) -> engine::SceneObject& {
            engine::SceneObject& ball = w.CreateObject("Ball");
            ball.AddComponent<engine::SphereCollider>(kRadius);
            ball.AddComponent<engine::RigidBody>(kMass).SetCollisionDetection(
                engine::CollisionDetection::Continuous);
            ball.AddComponent<engine::AudioSource>();
            ball.AddComponent<Knocker>().knock = KnockClip();
            return ball;
        });
        ball = world.LoadTemplate("Ball");
        Spawn(count);
    }

    // A whole frame of the world, with its one fixed step.
    void Step(int step) {
        const int count = static_cast<int>(spheres.size());
        for (int i = 0; i < count; ++i) {
            if (!ThrownAt(i, count, step)) continue;
            const Throw t = ThrowOf(i);
            engine::RigidBody& sphere = *spheres[static_cast<size_t>(i)];
            sphere.GetTransform().SetPositionAndRotation(t.position, engine::math::Identity());
            sphere.SetVelocity(t.velocity);
            sphere.SetAngularVelocity(Vector3(0));
        }
        world.Frame(kStep);
    }

    // Instantiates `more` balls at once, as a burst of spawns does.
    void Spawn(int more) {
        const int first = static_cast<int>(spheres.size());
        for (int i = first; i < first + more; ++i) {
            const Throw t = ThrowOf(i);
            engine::SceneObject& copy = world.Instantiate(*ball, t.position, engine::math::Identity());
            auto& body = *copy.GetComponent<engine::RigidBody>();
            body.SetVelocity(t.velocity);
            spheres.push_back(&body);
        }
    }

  private:
    engine::World world;
    engine::SceneObject* ball = nullptr;
    std::vector<engine::RigidBody*> spheres;
};

template <class Scene>
void RunFrames(benchmark::State& state) {
    auto scene = std::make_unique<Scene>(static_cast<int>(state.range(0)));
    int step = 0;
    for (; step < kWarmUpSteps; ++step) scene->Step(step);
    const long knocks = Knocker::knocks;
    for (auto _ : state) scene->Step(step++);
    state.counters["knocks_per_frame"] = static_cast<double>(Knocker::knocks - knocks) / state.iterations();
}

// Each iteration adds N bodies at once to a fresh scene of N and steps once.
template <class Scene>
void RunSpawns(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>(count);
        state.ResumeTiming();
        scene->Spawn(count);
        scene->Step(0);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
}

void BM_RawBullet(benchmark::State& state) {
    RunFrames<RawBulletScene>(state);
}
void BM_EngineFrame(benchmark::State& state) {
    RunFrames<EngineScene>(state);
}
void BM_RawBulletSpawn(benchmark::State& state) {
    RunSpawns<RawBulletScene>(state);
}
void BM_EngineSpawn(benchmark::State& state) {
    RunSpawns<EngineScene>(state);
}

void Frames(benchmark::internal::Benchmark* b) {
    for (int n : kCounts) b->Arg(n);
    b->Iterations(kMeasuredSteps)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
}

void Spawns(benchmark::internal::Benchmark* b) {
    for (int n : kCounts) b->Arg(n);
    b->Iterations(3)->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_RawBullet)->Apply(Frames);
BENCHMARK(BM_EngineFrame)->Apply(Frames);
BENCHMARK(BM_RawBulletSpawn)->Apply(Spawns);
BENCHMARK(BM_EngineSpawn)->Apply(Spawns);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetStderrEnabled(false);
    std::vector<std::pair<std::string, std::string>> pairs;
    const std::string frames =
        "/iterations:" + std::to_string(kMeasuredSteps) + "/repeats:" + std::to_string(kRepetitions);
    const std::string spawns = "/iterations:3/repeats:" + std::to_string(kRepetitions);
    for (int n : kCounts) {
        const std::string arg = "/" + std::to_string(n);
        pairs.push_back({"BM_EngineFrame" + arg + frames, "BM_RawBullet" + arg + frames});
        pairs.push_back({"BM_EngineSpawn" + arg + spawns, "BM_RawBulletSpawn" + arg + spawns});
    }
    return bench_support::RunWithRatios(argc, argv, pairs);
}
