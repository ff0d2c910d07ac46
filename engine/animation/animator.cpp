/*
 * Steps a pose graph and writes the result to transforms. A step finds the bones if that is still
 * to do, moves the clock, lets at most one transition change the state and then writes the pose,
 * so a state entered in a step already shows in it. Setting a trigger only records it;
 * TakeTransition consumes it later.
 */
#include "engine/animation/animator.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/log/log.hpp"
#include "engine/log/trace.hpp"
#include "engine/scene/scene_object.hpp"

namespace engine {
namespace {

// Walks one child name at a time: "Spine/Head" looks up "Spine", then "Head" below it. An empty
// path gives `from` itself, and a name that is not found ends the walk with null.
Transform* FindPath(Transform& from, std::string_view path) {
    Transform* t = &from;
    while (t && !path.empty()) {
        const size_t slash = path.find('/');
        t = t->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t;
}

}  // namespace

void Animator::SetGraph(std::shared_ptr<const PoseGraph> value) {
    graph = std::move(value);
    // Bone and state numbers have a meaning only within one graph, so all that came from the old
    // one must go.
    bones.clear();
    bonesResolved = false;
    state = -1;
    time = 0;
    triggers.clear();
}

void Animator::SetTrigger(uint32_t id) {
    const std::string* name = graph ? graph->TriggerName(id) : nullptr;
    if (name) {
        Fire(id, *name);
    } else {
        char hex[16];
        std::snprintf(hex, sizeof hex, "#%08x", id);
        Fire(id, hex);
    }
}

void Animator::SetTrigger(std::string_view name) {
    Fire(ParameterId(name), name);
}

void Animator::Fire(uint32_t id, std::string_view name) {
    if (Trace::Enabled()) Trace::Emit("trigger", {{"obj", Owner().Name()}, {"trigger", name}});
    if (!graph || !graph->TriggerName(id)) {
        Log::Warning(detail::Describe(*this) + ": no transition takes the trigger '" + std::string(name) +
                     "'");
        return;
    }
    // Setting a trigger twice before it is taken counts once, so it cannot start two transitions.
    if (std::find(triggers.begin(), triggers.end(), id) == triggers.end()) triggers.push_back(id);
}

void Animator::ResetTrigger(uint32_t id) {
    std::erase(triggers, id);
}

PlayingState Animator::CurrentState() const {
    if (!graph || graph->States().empty()) return {};
    // No step has run yet, so there is no index to read; the state the first step will enter is
    // reported.
    if (state < 0) return {graph->States()[graph->DefaultState()].name, 0};
    return {graph->States()[state].name, NormalizedTime()};
}

void Animator::OnCreate() {
    World::Current().GetOrAddSystem<Animators>();
}

void Animator::Advance(float dt) {
    if (!graph || graph->States().empty()) return;
    if (!bonesResolved) ResolveBones();
    if (state < 0) {
        // The first step shows the default state from time 0; its `dt` is not added.
        Enter(graph->DefaultState());
    } else {
        time += dt * graph->States()[state].speed;
    }
    TakeTransition();
    WritePose();
}

void Animator::ResolveBones() {
    std::string missing;
    for (const std::string& path : graph->BonePaths()) {
        Transform* bone = FindPath(GetTransform(), path);
        // Missing bones are stored too, so that positions in `bones` keep matching the graph's
        // bone indices.
        bones.emplace_back(bone);
        if (!bone) missing += (missing.empty() ? "'" : ", '") + path + "'";
    }
    bonesResolved = true;
    if (!missing.empty())
        Log::Warning(detail::Describe(*this) + ": no bone at " + missing + "; not animated");
}

void Animator::Enter(int index) {
    state = index;
    time = 0;
}

float Animator::NormalizedTime() const {
    const float length = graph->States()[state].length;
    return length > 0 ? static_cast<float>(time / length) : 1.0f;  // a single pose is over at once
}

void Animator::TakeTransition() {
    for (const PoseGraph::Transition& t : graph->Transitions()) {
        if (t.from != PoseGraph::kAnyState && t.from != state) continue;
        if (t.atEnd) {
            if (NormalizedTime() < 1) continue;
        } else {
            auto set = std::find(triggers.begin(), triggers.end(), t.trigger);
            if (set == triggers.end()) continue;
            // Consumed only by the transition taken; other set triggers wait for a later step.
            triggers.erase(set);
        }
        Enter(t.to);
        return;
    }
}

void Animator::WritePose() {
    const PoseGraph::State& s = graph->States()[state];
    double at = 0;
    if (s.length > 0) {
        // With a length of 2, time 5 gives 1 when looping and 2 when not. A looping time of -0.5
        // keeps its sign in fmod and becomes 1.5 below.
        at = s.loop ? std::fmod(time, s.length) : std::clamp(time, 0.0, double(s.length));
        if (at < 0) at += s.length;  // playing backwards
    }
    for (size_t i = 0; i < s.clip->tracks.size(); ++i)
        if (Transform* bone = bones[s.boneOf[i]].Get())
            s.clip->tracks[i].Apply(static_cast<float>(at), *bone);
}

void Animators::Advance(World& world, float dt) {
    world.FindAll(found);
    for (Animator* a : found)
        if (a->Enabled()) world.Guard(*a, "animation", [a, dt] { a->Advance(dt); });
}

}  // namespace engine
