// A humanoid ragdoll (11 capsules, 10 cone-twist joints) on a floor under a stream of 200 flying
// spheres, stepped at 1/60 s: through the engine's physics layer against the same scene built and
// stepped with raw Bullet in the same run. Every sphere is thrown again every two seconds, staggered,
// so the steps stay alike however long the run. The layer is measured through whole world frames
// (one fixed step each, the frame loop's own calls included) and through its physics step alone;
// the ratios to raw Bullet follow the table (medians of five runs), and every row counts the allocations per
// step, of operator new and of Bullet's own allocator, after a warm-up.

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/log/log.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/physics_world.hpp"
#include "engine/physics/rigid_body.hpp"
#include "engine/physics/sphere_collider.hpp"
#include "engine/scene/world.hpp"
#include "support/allocation_count.hpp"
#include "support/ratio_report.hpp"
#include "support/raw_bullet.hpp"

namespace {

using bench_support::Bt;

using engine::Vector3;
using Axis = engine::CapsuleCollider::Axis;

constexpr float kStep = 1.0f / 60.0f;
constexpr int kSpheres = 200;
constexpr float kSphereRadius = 0.1f;
constexpr float kSphereMass = 0.2f;
constexpr int kRethrowPeriod = 120;  // steps
// Two full rethrow periods, so every sphere has been thrown again twice before anything is
// counted.
constexpr int kWarmUpSteps = 240;
// Ten full rethrow periods. Keeping it a multiple of kRethrowPeriod means each measured run
// contains the same number of throws of every sphere, ten.
constexpr int kMeasuredSteps = 1200;
constexpr float kAngularDrag = 0.05f;  // the layer's default, given to the raw bodies too

// A bone's origin is its joint with the parent bone, 0.5 above where it stands.
struct Bone {
    // Index into kBones, or -1 for the root. A parent has to stand before its children in the
    // table, because LayerScene looks up the parent's object while it is still creating the bones.
    int parent;
    Vector3 joint;  // world position
    float radius;
    float height;  // end to end
    Axis axis;     // also the twist axis
    // Signed: the left upper arm has its joint at x = -0.25 and centre -0.175, so its capsule is
    // centred at -0.425 and reaches from -0.6, where the lower arm's joint lies, to -0.25.
    float centre;  // of the capsule, along the axis from the joint
    float mass;
};

const std::array<Bone, 11> kBones = {{
    {-1, {0, 1.5f, 0}, 0.15f, 0.45f, Axis::X, 0, 3},             // pelvis
    {0, {0, 1.6f, 0}, 0.15f, 0.5f, Axis::Y, 0.25f, 3},           // spine
    {1, {0, 2.15f, 0}, 0.12f, 0.3f, Axis::Y, 0.15f, 1},          // head
    {1, {-0.25f, 2.0f, 0}, 0.07f, 0.35f, Axis::X, -0.175f, 1},   // upper arm, left
    {3, {-0.6f, 2.0f, 0}, 0.06f, 0.35f, Axis::X, -0.175f, 1},    // lower arm, left
    {1, {0.25f, 2.0f, 0}, 0.07f, 0.35f, Axis::X, 0.175f, 1},     // upper arm, right
    {5, {0.6f, 2.0f, 0}, 0.06f, 0.35f, Axis::X, 0.175f, 1},      // lower arm, right
    {0, {-0.12f, 1.45f, 0}, 0.09f, 0.45f, Axis::Y, -0.225f, 2},  // thigh, left
    {7, {-0.12f, 1.0f, 0}, 0.07f, 0.45f, Axis::Y, -0.225f, 1},   // shin, left
    {0, {0.12f, 1.45f, 0}, 0.09f, 0.45f, Axis::Y, -0.225f, 2},   // thigh, right
    {9, {0.12f, 1.0f, 0}, 0.07f, 0.45f, Axis::Y, -0.225f, 1},    // shin, right
}};
constexpr float kSwingLimit1 = 45, kSwingLimit2 = 30, kTwistLimit = 20;  // degrees

// Any axis other than X comes out as Y, which is enough for the table above; a bone along Z would
// need a case here and a shape of its own in RawBulletScene.
Vector3 AxisVector(Axis axis) {
    return axis == Axis::X ? Vector3(1, 0, 0) : Vector3(0, 1, 0);
}

// Thrown from a ring around the ragdoll towards its chest.
struct Throw {
    Vector3 position;
    Vector3 velocity;
};

// Depends on the sphere's number alone, so both scenes throw alike and a rethrow repeats the first
// throw exactly. Sphere 50 is a quarter of the way round and starts at about (0, 1, 6), aimed at
// (0, 1.5, 0) with speed 12; the extra 2 upwards makes up for some of the fall on the way. Start
// heights cycle through 1.0, 1.3, 1.6, 1.9 and 2.2.
Throw ThrowOf(int sphere) {
    const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(sphere) / kSpheres;
    const Vector3 from{6 * std::cos(angle), 1.0f + 0.3f * static_cast<float>(sphere % 5),
                       6 * std::sin(angle)};
    const Vector3 towards = glm::normalize(Vector3(0, 1.5f, 0) - from);
    return {from, towards * 12.0f + Vector3(0, 2, 0)};
}

bool ThrownAt(int sphere, int step) {
    // The product is taken before the integer division; dividing 120 by 200 first would give 0 and
    // throw all spheres in the same step. Sphere 2 has offset 240 / 200 = 1 and flies at steps
    // 119, 239 and so on; sphere 199 has offset 119 and flies at steps 1, 121 and so on. The 200
    // spheres over 120 offsets make one or two throws a step.
    return (step + sphere * kRethrowPeriod / kSpheres) % kRethrowPeriod == 0;
}

// The peer: the same floor, ragdoll and spheres built directly from Bullet objects. A change to a
// mass, size, limit or damping has to be made in LayerScene as well, or the ratio compares two
// different scenes.
class RawBulletScene {
  public:
    RawBulletScene()
        : dispatcher(&configuration),
          world(&dispatcher, &broadphase, &solver, &configuration),
          floorShape(btVector3(20, 0.5f, 20)),
          sphereShape(kSphereRadius) {
        world.setGravity(btVector3(0, -9.81f, 0));
        AddBody(0, &floorShape, btVector3(0, -0.5f, 0));
        for (const Bone& bone : kBones) {
            // Bullet's capsule takes the length of the cylinder between the two caps, not the
            // end-to-end height: the pelvis gives 0.45 - 2 * 0.15 = 0.15.
            const float straight = bone.height - 2 * bone.radius;
            auto& shape = shapes.emplace_back(
                bone.axis == Axis::X ? std::unique_ptr<btCollisionShape>(
                                           std::make_unique<btCapsuleShapeX>(bone.radius, straight))
                                     : std::make_unique<btCapsuleShape>(bone.radius, straight));
            btRigidBody* body =
                AddBody(bone.mass, shape.get(), Bt(bone.joint + AxisVector(bone.axis) * bone.centre));
            // Bullet multiplies the angular velocity by (1 - damping) to the power of the time
            // step, so this value yields exp(-0.05 * dt), an exponential drag of 0.05 per second.
            body->setDamping(0, 1 - std::exp(-kAngularDrag));
            bones.push_back(body);
        }
        // Starts past the root, whose parent of -1 must not be used as an index. All bodies exist
        // by now, so only the joints are left to add.
        for (size_t i = 1; i < kBones.size(); ++i) {
            const Bone& bone = kBones[i];
            const btVector3 x = Bt(AxisVector(bone.axis));
            const btVector3 y(0, 0, 1);
            const btVector3 z = x.cross(y);
            // The constructor takes its numbers row by row, so x, y and z become the columns: x is
            // the twist axis, y the world's z, and z completes a right-handed frame. For a bone
            // along Y, z is (1, 0, 0).
            const btTransform joint(
                btMatrix3x3(x.x(), y.x(), z.x(), x.y(), y.y(), z.y(), x.z(), y.z(), z.z()), Bt(bone.joint));
            btRigidBody& parent = *bones[static_cast<size_t>(bone.parent)];
            btRigidBody& child = *bones[i];
            // The one world frame is expressed in each body's own space, so both halves coincide
            // at the start and the joint begins unstrained. For the left upper arm, the spine's
            // centre is (0, 1.85, 0) and the joint (-0.25, 2, 0), giving (-0.25, 0.15, 0) on the
            // parent's side.
            auto& cone = constraints.emplace_back(std::make_unique<btConeTwistConstraint>(
                parent, child, parent.getWorldTransform().inverse() * joint,
                child.getWorldTransform().inverse() * joint));
            // Bullet's first span limits the swing about the joint frame's z and its second the
            // swing about y. The first limit therefore goes second, to act about the world's z,
            // which LayerScene passes as its swing axis.
            cone->setLimit(glm::radians(kSwingLimit2), glm::radians(kSwingLimit1), glm::radians(kTwistLimit));
            // The flag turns off collision between the two linked bodies. Neighbouring capsules
            // overlap at the joint (the pelvis reaches up to 1.65, the spine begins at 1.6) and
            // contacts would push against the constraint.
            world.addConstraint(cone.get(), true);
        }
        for (int i = 0; i < kSpheres; ++i) {
            const Throw t = ThrowOf(i);
            btRigidBody* sphere = AddBody(kSphereMass, &sphereShape, Bt(t.position));
            sphere->setDamping(0, 1 - std::exp(-kAngularDrag));
            // Bullet sweeps a body only in steps where it moves further than this threshold. At
            // about 12 a second a sphere covers 0.2 per step, twice the threshold, so it is swept
            // in flight but not once it has slowed down.
            sphere->setCcdMotionThreshold(kSphereRadius);
            sphere->setCcdSweptSphereRadius(0.8f * kSphereRadius);
            sphere->setLinearVelocity(Bt(t.velocity));
            spheres.push_back(sphere);
        }
    }

    ~RawBulletScene() {
        // The world holds plain pointers and is destroyed after the constraints and bodies, which
        // are declared below it, so everything is taken out first. Constraints go before the
        // bodies they refer to.
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& body : bodies) world.removeRigidBody(body.get());
    }

    void Step(int step) {
        for (int i = 0; i < kSpheres; ++i) {
            if (!ThrownAt(i, step)) continue;
            const Throw t = ThrowOf(i);
            bench_support::Rethrow(*spheres[static_cast<size_t>(i)], t.position, t.velocity);
        }
        // With zero substeps allowed, Bullet advances by exactly the time given, in one step,
        // without accumulating or interpolating.
        world.stepSimulation(kStep, 0);
    }

  private:
    // A mass of zero makes a static body, with its inertia left at zero. The scene owns the body;
    // the returned pointer stays valid as the vector grows, since only the unique_ptr moves.
    btRigidBody* AddBody(float mass, btCollisionShape* shape, btVector3 position) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) shape->calculateLocalInertia(mass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
        info.m_startWorldTransform.setOrigin(position);
        auto& body = bodies.emplace_back(std::make_unique<btRigidBody>(info));
        world.addRigidBody(body.get());
        return body.get();
    }

    // Takes the engine's own collision settings so that both sides run Bullet alike. The order of
    // these members matters: the world is built from the four above it and must be destroyed
    // before them, and the shapes must outlive the bodies.
    btDefaultCollisionConfiguration configuration{engine::PhysicsWorld::CollisionSettings()};
    btCollisionDispatcher dispatcher;
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
    btBoxShape floorShape;
    btSphereShape sphereShape;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btConeTwistConstraint>> constraints;
    std::vector<btRigidBody*> bones;
    std::vector<btRigidBody*> spheres;
};

// The same scene made of engine objects and components. It offers two ways to advance, Frame and
// PhysicsStep, and both include the rethrows in the measured time, as the raw scene's Step does.
class LayerScene {
  public:
    LayerScene() : physics(engine::PhysicsWorld::Of(world)) {
        engine::SceneObject& floor = world.CreateObject("floor");
        floor.GetTransform().SetPosition({0, -0.5f, 0});
        // Full edge lengths, where the raw scene's box takes half extents of 20, 0.5 and 20.
        // Centred at -0.5, the floor has its top at y = 0 in both.
        floor.AddComponent<engine::BoxCollider>(Vector3(40, 1, 40));

        std::vector<engine::SceneObject*> bones;
        for (const Bone& bone : kBones) {
            engine::Transform* parent =
                bone.parent < 0 ? nullptr : &bones[static_cast<size_t>(bone.parent)]->GetTransform();
            engine::SceneObject& object = world.CreateObject("bone", parent);
            object.GetTransform().SetPosition(bone.joint);
            object.AddComponent<engine::RigidBody>(bone.mass);
            object.AddComponent<engine::CapsuleCollider>(bone.radius, bone.height, bone.axis,
                                                         AxisVector(bone.axis) * bone.centre);
            if (parent) {
                auto& joint = object.AddComponent<engine::CharacterJoint>(
                    parent->Owner().GetComponent<engine::RigidBody>());
                joint.SetAxis(AxisVector(bone.axis));
                joint.SetSwingAxis({0, 0, 1});
                // In degrees here, while the raw scene converts the same constants to radians.
                joint.SetLimits(kSwingLimit1, kSwingLimit2, kTwistLimit);
            }
            bones.push_back(&object);
        }
        for (int i = 0; i < kSpheres; ++i) {
            const Throw t = ThrowOf(i);
            engine::SceneObject& object = world.CreateObject("sphere");
            object.GetTransform().SetPosition(t.position);
            auto& body = object.AddComponent<engine::RigidBody>(kSphereMass);
            body.SetCollisionDetection(engine::CollisionDetection::Continuous);
            body.SetVelocity(t.velocity);
            object.AddComponent<engine::SphereCollider>(kSphereRadius);
            spheres.push_back(&body);
        }
    }

    // A whole frame of the world, with its one fixed step.
    void Frame(int step) {
        Rethrow(step);
        world.Frame(kStep);
    }
    void PhysicsStep(int step) {
        Rethrow(step);
        // Calls the physics system directly, so the rest of the world's frame is left out of this
        // row.
        physics.PhysicsStep(world, kStep);
    }

  private:
    void Rethrow(int step) {
        for (int i = 0; i < kSpheres; ++i) {
            if (!ThrownAt(i, step)) continue;
            const Throw t = ThrowOf(i);
            engine::RigidBody& sphere = *spheres[static_cast<size_t>(i)];
            // Rotation and spin are reset along with position and velocity, so that nothing from
            // earlier hits carries over into the new throw.
            sphere.GetTransform().SetPositionAndRotation(t.position, engine::math::Identity());
            sphere.SetVelocity(t.velocity);
            sphere.SetAngularVelocity(Vector3(0));
        }
    }

    engine::World world;
    // Must stay below world, since it is initialised from it and refers into it.
    engine::PhysicsWorld& physics;
    std::vector<engine::RigidBody*> spheres;
};

// Each call builds a fresh scene, so repetitions do not inherit each other's state. The step
// number runs on from the warm-up into the measured loop, beginning there at 240, which keeps the
// throwing schedule unbroken. Allocation counts are read after the warm-up, so building the scene
// and its first growth stay out of the per-step figures.
template <class Scene, void (Scene::*Step)(int)>
void RunScene(benchmark::State& state) {
    auto scene = std::make_unique<Scene>();
    int step = 0;
    for (; step < kWarmUpSteps; ++step) (scene.get()->*Step)(step);
    const long news = bench_support::allocationCount;
    const long bulletNews = bench_support::bulletAllocationCount;
    for (auto _ : state) (scene.get()->*Step)(step++);
    const auto perStep = [&state](long count) {
        return benchmark::Counter(static_cast<double>(count) / static_cast<double>(state.iterations()));
    };
    state.counters["allocs_per_step"] = perStep(bench_support::allocationCount - news);
    state.counters["bullet_allocs_per_step"] = perStep(bench_support::bulletAllocationCount - bulletNews);
}

void BM_RawBullet(benchmark::State& state) {
    RunScene<RawBulletScene, &RawBulletScene::Step>(state);
}
void BM_LayerFrame(benchmark::State& state) {
    RunScene<LayerScene, &LayerScene::Frame>(state);
}
void BM_LayerPhysicsStep(benchmark::State& state) {
    RunScene<LayerScene, &LayerScene::PhysicsStep>(state);
}

// The fastest repetition is the least disturbed by whatever else the machine runs.
void Measure(benchmark::internal::Benchmark* b) {
    b->Iterations(kMeasuredSteps)->Repetitions(5)->Unit(benchmark::kMicrosecond);
    b->ComputeStatistics("min",
                         [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); });
}

BENCHMARK(BM_RawBullet)->Apply(Measure);
BENCHMARK(BM_LayerFrame)->Apply(Measure);
BENCHMARK(BM_LayerPhysicsStep)->Apply(Measure);

}  // namespace

int main(int argc, char** argv) {
    // Before Bullet allocates anything.
    bench_support::CountBulletAllocations();
    engine::Log::SetStderrEnabled(false);
    // Has to match the names the library forms from Measure's settings, such as
    // BM_RawBullet/iterations:1200/repeats:5. The 5 is written out in both places and must be
    // changed in both, or the ratios find no rows.
    const std::string suffix = "/iterations:" + std::to_string(kMeasuredSteps) + "/repeats:5";
    return bench_support::RunWithRatios(argc, argv,
                                        {{"BM_LayerFrame" + suffix, "BM_RawBullet" + suffix},
                                         {"BM_LayerPhysicsStep" + suffix, "BM_RawBullet" + suffix}});
}
