// Cost of the animation step: 100 animators of 11 bones each, sampled and written every frame,
// against a plain loop that writes the same poses straight from the same keys.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/animator.hpp"
#include "engine/scene/scene_object.hpp"
#include "support/ratio_report.hpp"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kRigs = 100;
constexpr float kLength = 2;
// A parent must come before its children, because BuildRig looks for parents only among the bones
// already made. The paths also name the clip's tracks, so they have to match the hierarchy under
// the rig.
const std::array<const char*, 11> kBones = {"Hips",
                                            "Hips/Spine",
                                            "Hips/Spine/Chest",
                                            "Hips/Spine/Chest/Neck",
                                            "Hips/Spine/Chest/Neck/Head",
                                            "Hips/Spine/Chest/Neck/Head/Jaw",
                                            "Hips/Spine/Chest/ArmL",
                                            "Hips/Spine/Chest/ArmL/ForeL",
                                            "Hips/Spine/Chest/ArmR",
                                            "Hips/Spine/Chest/ArmR/ForeR",
                                            "Hips/Tail"};

// A sway: every bone turns out and back and bobs, keys at 0, 1 and 2 s.
std::shared_ptr<engine::PoseClip> Sway() {
    auto clip = std::make_shared<engine::PoseClip>();
    for (size_t i = 0; i < kBones.size(); ++i) {
        // Swings from 5 degrees for the first bone to 15 for the last, so no two bones share a
        // rotation curve.
        const float a = 5.0f + static_cast<float>(i);
        const engine::Quaternion rest = engine::math::Identity();
        const engine::Quaternion out = engine::math::AngleAxis(a, {0, 0, 1});
        // Tracks go in kBones order, which the plain loop relies on when it indexes them. The
        // first and last keys are equal, so the pose does not jump when the time wraps.
        clip->tracks.push_back({kBones[i],
                                {{0, {0, 0.1f, 0}}, {1, {0, 0.2f, 0}}, {kLength, {0, 0.1f, 0}}},
                                {{0, rest}, {1, out}, {kLength, rest}},
                                {}});
    }
    return clip;
}

// Makes the bones under `root`; returns them in kBones order.
std::vector<engine::Transform*> BuildRig(engine::World& world, engine::Transform& root) {
    std::vector<engine::Transform*> made;
    for (const char* path : kBones) {
        const std::string p = path;
        const size_t slash = p.rfind('/');
        engine::Transform* parent = &root;
        if (slash != std::string::npos) {
            const std::string parentPath = p.substr(0, slash);
            // Stops at made.size(), as later entries of kBones have no transform yet. For
            // "Hips/Tail" the parent path "Hips" matches at j = 0.
            for (size_t j = 0; j < made.size(); ++j)
                if (kBones[j] == parentPath) parent = made[j];
        }
        // For a path with no slash, npos + 1 wraps to 0 and substr returns the whole name, so
        // "Hips" needs no case of its own.
        made.push_back(&world.CreateObject(p.substr(slash + 1), parent).GetTransform());
    }
    return made;
}

void BM_AnimatorStep(benchmark::State& state) {
    engine::World world;
    // One graph and clip serve all the rigs, so building them is not multiplied by the rig count.
    auto graph = std::make_shared<engine::PoseGraph>();
    graph->AddState("Idle", Sway());
    for (int r = 0; r < kRigs; ++r) {
        engine::SceneObject& rig = world.CreateObject("rig");
        BuildRig(world, rig.GetTransform());
        rig.AddComponent<engine::Animator>().SetGraph(graph);
    }
    auto& animators = world.GetOrAddSystem<engine::Animators>();
    animators.Advance(world, kFrame);  // bones are found once, on the first step
    for (auto _ : state) animators.Advance(world, kFrame);
    // The invariant rate counts 1,100 bones for every iteration, and the inversion turns bones per
    // second into seconds per bone. An iteration of 11 µs gives 10 ns, which the table prints with
    // its own unit prefix.
    state.counters["ns_per_bone"] =
        benchmark::Counter(static_cast<double>(kRigs * kBones.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AnimatorStep);

// The peer: the bones in one flat list and the key segment picked by hand.
void BM_PlainPoseLoop(benchmark::State& state) {
    engine::World world;
    const auto clip = Sway();
    std::vector<engine::Transform*> bones;
    for (int r = 0; r < kRigs; ++r) {
        auto rig = BuildRig(world, world.CreateObject("rig").GetTransform());
        // Rig r fills entries 11r to 11r + 10, still in kBones order.
        bones.insert(bones.end(), rig.begin(), rig.end());
    }
    // Summed in double because a float would lose the small frame step as the total grows over a
    // long run.
    double time = 0;
    for (auto _ : state) {
        time += kFrame;
        const float at = static_cast<float>(std::fmod(time, kLength));
        // Picks the segment for keys at 0, 1 and 2 s. Should the cast round `at` up to 2, k = 1
        // and u = 1 still give the last key.
        const size_t k = at < 1 ? 0 : 1;
        for (size_t b = 0; b < bones.size(); ++b) {
            // The remainder finds the bone within its rig: b = 25 is bone 3 of rig 2, the neck.
            const engine::BoneTrack& t = clip->tracks[b % kBones.size()];
            // At 1.25 s, k = 1 and u = 0.25, so y is 0.2 - 0.1 * 0.25 = 0.175. The rotation below
            // reuses u, which holds only while both key lists have the same times.
            const float u = (at - t.position[k].time) / (t.position[k + 1].time - t.position[k].time);
            bones[b]->SetLocalPosition(t.position[k].value +
                                       (t.position[k + 1].value - t.position[k].value) * u);
            bones[b]->SetLocalRotation(glm::slerp(t.rotation[k].value, t.rotation[k + 1].value, u));
        }
        // Reads a result back so that the compiler keeps the writes.
        benchmark::DoNotOptimize(bones.back()->LocalRotation());
    }
    // Uses the same bone count as the animator row, so the two figures compare directly.
    state.counters["ns_per_bone"] =
        benchmark::Counter(static_cast<double>(kRigs * kBones.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlainPoseLoop);

}  // namespace

int main(int argc, char** argv) {
    // The names must match the registered benchmarks; the animator is the one measured against the
    // plain loop.
    return bench_support::RunWithRatios(argc, argv, {{"BM_AnimatorStep", "BM_PlainPoseLoop"}});
}
