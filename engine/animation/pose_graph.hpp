#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/pose_clip.hpp"

namespace engine {

// The states an animator moves between and what moves it: a shared asset, built once in code and
// given to any number of animators. The first state added is the default one.
class PoseGraph {
  public:
    struct State {
        std::string name;
        std::shared_ptr<const PoseClip> clip;
        bool loop = true;
        float speed = 1;
        float length = 0;         // the clip's
        std::vector<int> boneOf;  // per clip track, its index in BonePaths()
    };
    struct Transition {
        int from = kAnyState;
        int to = 0;
        uint32_t trigger = 0;  // with atEnd false, the trigger that starts it
        bool atEnd = false;    // taken once `from` has played its clip to the end
    };
    struct Trigger {
        uint32_t id;
        std::string name;
    };
    static constexpr int kAnyState = -1;

    // Throws std::invalid_argument for a repeated name, a missing clip or keys out of order.
    PoseGraph& AddState(std::string name, std::shared_ptr<const PoseClip> clip, bool loop = true,
                        float speed = 1);
    PoseGraph& SetDefaultState(std::string_view name);
    // Transitions are tried in the order they were added; the names must be states already added
    // (std::invalid_argument otherwise).
    PoseGraph& AddTriggerTransition(std::string_view from, std::string_view trigger, std::string_view to);
    // From whichever state plays, the one playing included (it starts again).
    PoseGraph& AddAnyStateTransition(std::string_view trigger, std::string_view to);
    // Once `from` has played its clip to the end, that is at normalised time 1.
    PoseGraph& AddEndTransition(std::string_view from, std::string_view to);

    const std::vector<State>& States() const { return states; }
    const std::vector<Transition>& Transitions() const { return transitions; }
    int DefaultState() const { return defaultState; }
    // Every bone path the clips animate, once each.
    const std::vector<std::string>& BonePaths() const { return bonePaths; }
    // nullptr when no transition listens for that trigger.
    const std::string* TriggerName(uint32_t id) const;

  private:
    void AddOnTrigger(int from, std::string_view trigger, int to);
    int StateIndex(std::string_view name) const;
    int BoneIndex(const std::string& path);

    std::vector<State> states;
    std::vector<Transition> transitions;
    std::vector<Trigger> triggers;
    std::vector<std::string> bonePaths;
    int defaultState = 0;
};

}  // namespace engine
