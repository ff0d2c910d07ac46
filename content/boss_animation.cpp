#include "content/boss_animation.hpp"

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/boss_rig.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_clip.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/math/math.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

namespace content {
namespace {

using engine::Vector3;

// A key as Euler degrees away from the bone's standing pose (the rig's bones stand unrotated).
struct Turn {
    float time;
    Vector3 degrees;
};

// The bone's path from the rig's root, as the animator looks it up.
std::string PathFromRoot(const BossRig& rig, std::string_view boneName) {
    const engine::Transform& root = rig.root->GetTransform();
    std::string path;
    for (const engine::Transform* t = &rig.Bone(boneName); t != &root; t = t->Parent()) {
        if (!t) throw std::logic_error("bone '" + std::string(boneName) + "' is not under the boss's root");
        path = path.empty() ? t->Owner().Name() : t->Owner().Name() + "/" + path;
    }
    return path;
}

engine::BoneTrack Track(const BossRig& rig, std::string_view bone, std::initializer_list<Turn> turns) {
    engine::BoneTrack track;
    track.path = PathFromRoot(rig, bone);
    for (const Turn& k : turns) track.rotation.push_back({k.time, engine::math::Euler(k.degrees)});
    return track;
}

// Three seconds, starting and ending standing so it loops without a jump and follows Talk smoothly.
// Pelvis, chest and head lean a little out of step with each other.
std::shared_ptr<engine::PoseClip> IdleSway(const BossRig& rig) {
    auto clip = std::make_shared<engine::PoseClip>();
    clip->tracks.push_back(Track(rig, "Pelvis",
                                 {{0, {0, 0, 0}},
                                  {0.75f, {0, 1.5f, 1.2f}},
                                  {1.5f, {0, 0, 0}},
                                  {2.25f, {0, -1.5f, -1.2f}},
                                  {3, {0, 0, 0}}}));
    clip->tracks.push_back(Track(rig, "Chest",
                                 {{0, {0, 0, 0}},
                                  {0.9f, {1.5f, -1.5f, -1.8f}},
                                  {1.5f, {0.5f, 0, 0}},
                                  {2.4f, {1.5f, 1.5f, 1.8f}},
                                  {3, {0, 0, 0}}}));
    clip->tracks.push_back(Track(
        rig, "Head",
        {{0, {0, 0, 0}}, {0.6f, {-2, 3, 1.5f}}, {1.5f, {1, 0, 0}}, {2.1f, {-2, -3, -1.5f}}, {3, {0, 0, 0}}}));
    return clip;
}

// About two and a half seconds of speech: the head nods on the words, the chest turns and lifts into
// each phrase, and both come back to standing for the sway.
std::shared_ptr<engine::PoseClip> TalkNods(const BossRig& rig) {
    auto clip = std::make_shared<engine::PoseClip>();
    clip->tracks.push_back(Track(rig, "Head",
                                 {{0, {0, 0, 0}},
                                  {0.25f, {9, 2, 0}},
                                  {0.5f, {-3, 3, 1}},
                                  {0.8f, {8, -2, -1}},
                                  {1.05f, {-2, -4, 0}},
                                  {1.4f, {7, 0, 2}},
                                  {1.7f, {-2, 3, 0}},
                                  {2.0f, {5, 0, 0}},
                                  {2.5f, {0, 0, 0}}}));
    clip->tracks.push_back(Track(rig, "Chest",
                                 {{0, {0, 0, 0}},
                                  {0.4f, {-2, 6, 1.5f}},
                                  {0.9f, {1.5f, -5, -1.5f}},
                                  {1.4f, {-2, 5, 1}},
                                  {1.9f, {1, -3, -1}},
                                  {2.5f, {0, 0, 0}}}));
    return clip;
}

}  // namespace

std::shared_ptr<const engine::PoseGraph> BossPoseGraph(const BossRig& rig) {
    auto graph = std::make_shared<engine::PoseGraph>();
    graph->AddState("Idle", IdleSway(rig))
        .AddState("Talk", TalkNods(rig), /*loop=*/false)
        .SetDefaultState("Idle")
        .AddAnyStateTransition("Talk", "Talk")
        .AddAnyStateTransition("Idle", "Idle")
        .AddEndTransition("Talk", "Idle");
    return graph;
}

engine::Animator& AddBossAnimator(engine::World& /*world*/, const BossRig& rig) {
    auto& animator = rig.root->AddComponent<engine::Animator>();
    animator.SetGraph(BossPoseGraph(rig));
    return animator;
}

}  // namespace content
