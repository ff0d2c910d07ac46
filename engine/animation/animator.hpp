#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/pose_graph.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"

namespace engine {

// What an animator plays now.
struct PlayingState {
    std::string name;  // empty without a graph
    // Time in the state over its clip's length: 0.5 half way through, 2.5 half way through the
    // third loop. It goes on growing past 1 once a clip that does not loop has ended.
    float normalizedTime = 0;
    bool IsName(std::string_view stateName) const { return name == stateName; }
};

// Plays a PoseGraph on the bones under its object. In each frame's animation step it advances the
// playing state, takes at most one transition and writes the local poses of the bones the state's
// clip animates. Disabled, it leaves the bones alone (a ragdoll may own them) and keeps its place;
// enabled again, it goes on from there.
class Animator : public Component {
  public:
    Animator() = default;
    // A copy starts at the default state, on the copy's bones.
    Animator(const Animator& other)
        : Component(other), graph(other.graph), bones(other.bones), bonesResolved(other.bonesResolved) {}

    // FNV-1a of the name, 32 bits: the same name gives the same identifier in every run.
    static constexpr uint32_t ParameterId(std::string_view name) {
        uint32_t hash = 2166136261u;
        for (char c : name) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 16777619u;
        }
        return hash;
    }

    // Starts over at the graph's default state, with no trigger set.
    void SetGraph(std::shared_ptr<const PoseGraph> value);
    const std::shared_ptr<const PoseGraph>& Graph() const { return graph; }

    // A trigger stays set until a transition takes it or it is reset. Setting one that no
    // transition of the graph listens for is logged and has no effect.
    void SetTrigger(uint32_t id);
    void SetTrigger(std::string_view name);
    void ResetTrigger(uint32_t id);
    void ResetTrigger(std::string_view name) { ResetTrigger(ParameterId(name)); }

    PlayingState CurrentState() const;

    void OnCreate() override;
    // The animation step, run by Animators.
    void Advance(float dt);

  private:
    void Fire(uint32_t id, std::string_view name);
    void ResolveBones();
    void Enter(int index);
    float NormalizedTime() const;
    void TakeTransition();
    void WritePose();

    std::shared_ptr<const PoseGraph> graph;
    std::vector<Ref<Transform>> bones;  // per bone path of the graph; empty where there is none
    bool bonesResolved = false;
    // Playback; a copy starts afresh.
    int state = -1;  // none before the first step
    double time = 0;
    std::vector<uint32_t> triggers;
};

// The animation step: advances every enabled animator, in creation order.
class Animators final : public WorldSystem {
  public:
    static constexpr SystemPlace kPlace = SystemPlace::Animation;

    void Advance(World& world, float dt) override;

  private:
    std::vector<Animator*> found;
};

}  // namespace engine
