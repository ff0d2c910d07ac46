#pragma once

#include <memory>

namespace engine {
class Animator;
class PoseGraph;
class World;
}  // namespace engine

namespace content {

struct BossRig;

// The boss's animation states, on the bones of a rig built by BuildBossRig, with paths from its root:
// "Idle" (the default), a gentle endless sway of pelvis, chest and head, and "Talk", a few nods and
// chest gestures that go back to "Idle" when done. The triggers "Talk" and "Idle" start their state
// from any state. Every pose stays within a few degrees of standing, inside the main collider.
std::shared_ptr<const engine::PoseGraph> BossPoseGraph(const BossRig& rig);

// Gives the rig's root an animator playing BossPoseGraph.
engine::Animator& AddBossAnimator(engine::World& world, const BossRig& rig);

}  // namespace content
