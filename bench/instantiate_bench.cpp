// Instantiating a 50-object tree (one component per object, handles between them) against
// building the same tree object by object.
#include <benchmark/benchmark.h>

#include "engine/scene/world.hpp"
#include "support/ratio_report.hpp"

namespace {

constexpr int kObjects = 50;

class Part : public engine::Component {
  public:
    engine::Ref<engine::SceneObject> sibling;
    float value = 1;
};

engine::SceneObject& Build(engine::World& world) {
    engine::SceneObject& root = world.CreateObject("root");
    root.AddComponent<Part>();
    engine::SceneObject* previous = &root;
    for (int i = 1; i < kObjects; ++i) {
        // A shallow, bushy tree like a rigged body: every fifth object starts a new limb.
        engine::Transform* parent = i % 5 == 0 ? &root.GetTransform() : &previous->GetTransform();
        engine::SceneObject& o = world.CreateObject("bone", parent);
        o.GetTransform().SetLocalPosition({0, 0.1f, 0});
        o.AddComponent<Part>().sibling = engine::Ref<engine::SceneObject>(previous);
        previous = &o;
    }
    return root;
}

void BM_InstantiateTree(benchmark::State& state) {
    engine::World world;
    world.RegisterTemplate("tree", [](engine::World& w) -> engine::SceneObject& { return Build(w); });
    engine::SceneObject& prefab = *world.LoadTemplate("tree");
    for (auto _ : state) {
        engine::SceneObject& copy = world.Instantiate(prefab);
        world.DestroyNow(copy);
        world.Frame(0);  // lets the world release what was destroyed
    }
    state.counters["objects_per_second"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_InstantiateTree);

void BM_BuildTreeByHand(benchmark::State& state) {
    engine::World world;
    for (auto _ : state) {
        engine::SceneObject& tree = Build(world);
        world.DestroyNow(tree);
        world.Frame(0);
    }
    state.counters["objects_per_second"] =
        benchmark::Counter(kObjects, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_BuildTreeByHand);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv, {{"BM_InstantiateTree", "BM_BuildTreeByHand"}});
}
