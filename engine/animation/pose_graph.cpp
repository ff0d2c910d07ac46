/*
 * Builds the tables that animators play from, turning names into indices as states and transitions
 * are added so that playback need not look states up by name. States must therefore be added
 * before the transitions that mention them. Bone paths are pooled across all clips, and an
 * animator resolves that pool once, so the graph should be complete before it is played.
 */
#include "engine/animation/pose_graph.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/animation/animator.hpp"

namespace engine {

PoseGraph& PoseGraph::AddState(std::string name, std::shared_ptr<const PoseClip> clip, bool loop,
                               float speed) {
    if (!clip) throw std::invalid_argument("animation state '" + name + "' has no clip");
    auto same = [&](const State& s) { return s.name == name; };
    if (std::any_of(states.begin(), states.end(), same))
        throw std::invalid_argument("animation state '" + name + "' is there twice");
    try {
        clip->CheckKeyOrder();
    } catch (const std::invalid_argument& e) {
        // Adds the state's name to the message, as the clip knows only its bones.
        throw std::invalid_argument("animation state '" + name + "': " + e.what());
    }
    State state{std::move(name), std::move(clip), loop, speed, 0, {}};
    // Worked out once here, so a clip must not change after it is added.
    state.length = state.clip->Length();
    for (const BoneTrack& t : state.clip->tracks) state.boneOf.push_back(BoneIndex(t.path));
    states.push_back(std::move(state));
    return *this;
}

PoseGraph& PoseGraph::SetDefaultState(std::string_view name) {
    defaultState = StateIndex(name);
    return *this;
}

PoseGraph& PoseGraph::AddTriggerTransition(std::string_view from, std::string_view trigger,
                                           std::string_view to) {
    AddOnTrigger(StateIndex(from), trigger, StateIndex(to));
    return *this;
}

PoseGraph& PoseGraph::AddAnyStateTransition(std::string_view trigger, std::string_view to) {
    AddOnTrigger(kAnyState, trigger, StateIndex(to));
    return *this;
}

PoseGraph& PoseGraph::AddEndTransition(std::string_view from, std::string_view to) {
    // The trigger is 0 as filler; with atEnd true it is not looked at.
    transitions.push_back({StateIndex(from), StateIndex(to), 0, true});
    return *this;
}

const std::string* PoseGraph::TriggerName(uint32_t id) const {
    for (const Trigger& t : triggers)
        if (t.id == id) return &t.name;
    return nullptr;
}

// Animators keep only the 32-bit identifier of a trigger, so two names that hash alike could not
// be told apart and are refused. A name already known is reused, which lets several transitions
// listen for one trigger.
void PoseGraph::AddOnTrigger(int from, std::string_view trigger, int to) {
    const uint32_t id = Animator::ParameterId(trigger);
    if (const std::string* known = TriggerName(id)) {
        if (*known != trigger)
            throw std::invalid_argument("triggers '" + *known + "' and '" + std::string(trigger) +
                                        "' have the same identifier; rename one");
    } else {
        triggers.push_back({id, std::string(trigger)});
    }
    transitions.push_back({from, to, id, false});
}

int PoseGraph::StateIndex(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    throw std::invalid_argument("no animation state '" + std::string(name) + "'");
}

// Gives each distinct path one index: a clip on "A" and "B" gets 0 and 1, and a later one on "B"
// and "C" gets 1 and 2. Paths are only appended, so indices already handed out stay valid.
int PoseGraph::BoneIndex(const std::string& path) {
    auto it = std::find(bonePaths.begin(), bonePaths.end(), path);
    if (it != bonePaths.end()) return static_cast<int>(it - bonePaths.begin());
    bonePaths.push_back(path);
    return static_cast<int>(bonePaths.size()) - 1;
}

}  // namespace engine
