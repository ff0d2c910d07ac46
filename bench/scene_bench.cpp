// Finding components by type against a plain scan of every component, and a frame of many
// objects nested deep against the same objects side by side.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/scene/world.hpp"
#include "support/ratio_report.hpp"

namespace {

class Part : public engine::Component {};
class Wanted : public Part {};
class Other : public Part {};

// One component in ten is a Wanted, spread over the creation order.
std::vector<engine::Component*> Populate(engine::World& world, int count) {
    std::vector<engine::Component*> all;
    engine::SceneObject& root = world.CreateObject("root");
    for (int i = 0; i < count; ++i) {
        engine::SceneObject& o = world.CreateObject("part", &root.GetTransform());
        if (i % 10 == 0) {
            all.push_back(&o.AddComponent<Wanted>());
        } else {
            all.push_back(&o.AddComponent<Other>());
        }
    }
    return all;
}

void BM_FindAll(benchmark::State& state) {
    engine::World world;
    Populate(world, static_cast<int>(state.range(0)));
    std::vector<Wanted*> found;
    for (auto _ : state) {
        world.FindAll(found);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindAll)->Arg(1000)->Arg(5000);

// What finding cost before the world kept components by type: a cast of every component.
void BM_FindAllByScan(benchmark::State& state) {
    engine::World world;
    const std::vector<engine::Component*> all = Populate(world, static_cast<int>(state.range(0)));
    std::vector<Wanted*> found;
    for (auto _ : state) {
        found.clear();
        for (engine::Component* c : all)
            if (auto* w = dynamic_cast<Wanted*>(c); w && w->Owner().ActiveInHierarchy()) found.push_back(w);
        benchmark::DoNotOptimize(found.data());
    }
}
BENCHMARK(BM_FindAllByScan)->Arg(1000)->Arg(5000);

class Spinner : public engine::Component {
  public:
    void OnPhysicsStep() override { ++steps; }
    void OnFrame() override { GetTransform().SetLocalPosition({0, static_cast<float>(steps), 0}); }
    void OnLateFrame() override { ++late; }
    int steps = 0;
    int late = 0;
};

constexpr int kFrameObjects = 1000;

// kFrameObjects objects with a component each, in chains `depth` long under one root.
void RunFrames(benchmark::State& state, int depth) {
    engine::World world;
    engine::SceneObject& root = world.CreateObject("root");
    engine::Transform* parent = &root.GetTransform();
    for (int i = 0; i < kFrameObjects; ++i) {
        if (i % depth == 0) parent = &root.GetTransform();
        engine::SceneObject& o = world.CreateObject("link", parent);
        o.AddComponent<Spinner>();
        parent = &o.GetTransform();
    }
    world.Frame(1.0f / 60.0f);
    for (auto _ : state) world.Frame(1.0f / 60.0f);
    state.counters["objects"] = kFrameObjects;
}

void BM_FrameNested(benchmark::State& state) {
    RunFrames(state, 20);
}
BENCHMARK(BM_FrameNested);

void BM_FrameFlat(benchmark::State& state) {
    RunFrames(state, 1);
}
BENCHMARK(BM_FrameFlat);

}  // namespace

int main(int argc, char** argv) {
    return bench_support::RunWithRatios(argc, argv,
                                        {{"BM_FindAll/1000", "BM_FindAllByScan/1000"},
                                         {"BM_FindAll/5000", "BM_FindAllByScan/5000"},
                                         {"BM_FrameNested", "BM_FrameFlat"}});
}
