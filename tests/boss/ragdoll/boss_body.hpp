/*
 * Builds a small arena hub and a three-bone boss in code, and gives tests the means to watch the
 * boss change between its animated and its ragdoll state. SetUp first routes the trace into a list
 * of impulses, then builds the hub and after it the boss; BuildBoss writes into the level
 * controller and takes the ground manager, so the hub has to exist by then. Tests move time on
 * with Steps, compare the whole body with one of the two states through ExpectAnimated, and read
 * pushes back with ImpulsesOn. The raw pointers refer to objects of the test's world and hold only
 * while those objects live.
 */
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "boss/charactor_ragdoll.hpp"
#include "boss/ground_manager.hpp"
#include "boss/level_controller.hpp"
#include "boss/ragdoll_toggle.hpp"
#include "engine/animation/animator.hpp"
#include "engine/animation/pose_graph.hpp"
#include "engine/log/trace.hpp"
#include "engine/physics/box_collider.hpp"
#include "engine/physics/capsule_collider.hpp"
#include "engine/physics/character_joint.hpp"
#include "engine/physics/rigid_body.hpp"
#include "support/engine_fixture.hpp"

namespace boss_test {

// One "impulse" line of the trace: the name of the body pushed, the vector, and the frame number
// the line carried.
struct Impulse {
    std::string body;
    engine::Vector3 v;
    int frame;
};

// The arena hub with a follower point and four grounds in the arena's list order (Up, Down, Left,
// Right), and a small boss: a root "Boss" with its main capsule, a second collider and a kinematic
// body, and a skeleton of pelvis, spine and head whose bones are kinematic but still colliding, so
// the first frame's switch shows. Impulses are read from the trace.
class BossBodyTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        // The sink is set before anything is built, so that impulses traced during the building
        // would be caught too. It captures `this`, which ties it to the fixture's lifetime.
        engine::Trace::SetSink([this](const nlohmann::json& line) {
            // The trace carries other kinds of events as well; they are dropped before any impulse
            // field is read, since they need not have one.
            if (line["event"] != "impulse") return;
            const auto& v = line["v"];
            impulses.push_back({line["body"], {v[0], v[1], v[2]}, line["frame"]});
        });
        BuildHub();
        BuildBoss();
    }
    // An empty sink replaces the one that captured this fixture; a line traced later would
    // otherwise be pushed into a destroyed vector.
    void TearDown() override { engine::Trace::SetSink({}); }

    void BuildHub() {
        engine::SceneObject& hub = World().CreateObject("GameController");
        level = &hub.AddComponent<LevelController>();
        grounds = &hub.AddComponent<GroundManager>();
        const std::array<DirectionType, 4> types{DirectionType::Up, DirectionType::Down, DirectionType::Left,
                                                 DirectionType::Right};
        // Object number and list index stay in step: "Ground2" is entry 2 of the list and has the
        // type Left.
        for (size_t i = 0; i < types.size(); ++i) {
            engine::SceneObject& g = World().CreateObject("Ground" + std::to_string(i));
            grounds->grounds.emplace_back(g.AddComponent<Ground>(types[i]));
        }
        follower = &World().CreateObject("followBossTrans").GetTransform();
        grounds->level = *level;
        level->followBossTrans = follower;
    }

    void BuildBoss() {
        root = &World().CreateObject("Boss");
        mainCollider = &root->AddComponent<engine::CapsuleCollider>(
            0.4f, 3.0f, engine::CapsuleCollider::Axis::Y, engine::Vector3(0, 1.5f, 0));
        // Main collider and animator both start off, which is the opposite of what
        // ExpectAnimated(true) asks for, so that check cannot pass on the starting values.
        mainCollider->SetEnabled(false);
        bossTrigger = &root->AddComponent<engine::BoxCollider>(engine::Vector3(1, 3, 1));
        bossTrigger->SetTrigger(true);
        engine::RigidBody& rootBody = root->AddComponent<engine::RigidBody>(10.0f);
        rootBody.SetKinematic(true);
        animator = &root->AddComponent<engine::Animator>();
        animator->SetGraph(StandAndIdle());
        animator->SetEnabled(false);

        skeleton = &World().CreateObject("Skeleton", &root->GetTransform());
        // Positions are local to the parent, so the heights add up along the chain: pelvis 1.2,
        // spine 1.5 and head 2.2 above the skeleton.
        pelvis = &Bone("pelvis", skeleton->GetTransform(), {0, 1.2f, 0}, 3.0f, nullptr);
        spine = &Bone("spine", pelvis->GetTransform(), {0, 0.3f, 0}, 1.0f, pelvis);
        head = &Bone("head", spine->GetTransform(), {0, 0.7f, 0}, 1.0f, spine);
        middle = &World().CreateObject("bossBoxMiddle", &pelvis->GetTransform()).GetTransform();
        level->bossBoxMiddle = middle;

        toggle = &root->AddComponent<RagdollToggle>();
        toggle->Animator = animator;
        toggle->groundManager = *grounds;
        // Sits on the skeleton, not on the root, and is added last, when the bones below it
        // already have their bodies, colliders and joints.
        ragdoll = &skeleton->AddComponent<CharactorRagdoll>();
    }

    // Two states, "Stand" first, and the "Idle" trigger from it; the clips animate no bone of the boss.
    static std::shared_ptr<const engine::PoseGraph> StandAndIdle() {
        auto clip = std::make_shared<engine::PoseClip>();
        clip->tracks.push_back({"NoSuchBone", {{0, {0, 0, 0}}, {1, {1, 0, 0}}}, {}, {}});
        auto graph = std::make_shared<engine::PoseGraph>();
        // Both states share one clip, so a change of state can be told by the state's name but not
        // by a pose.
        graph->AddState("Stand", clip).AddState("Idle", clip).AddTriggerTransition("Stand", "Idle", "Idle");
        return graph;
    }

    // Makes one bone below `parent`. `joinedTo` must already have its rigid body, because the
    // joint is handed that body here; build the chain from the pelvis outwards.
    engine::SceneObject& Bone(const std::string& name, engine::Transform& parent, engine::Vector3 at,
                              float mass, engine::SceneObject* joinedTo) {
        engine::SceneObject& bone = World().CreateObject(name, &parent);
        bone.GetTransform().SetLocalPosition(at);
        auto& body = bone.AddComponent<engine::RigidBody>(mass);
        body.SetKinematic(true);
        bone.AddComponent<engine::CapsuleCollider>(0.12f, 0.5f, engine::CapsuleCollider::Axis::Y,
                                                   engine::Vector3(0, 0.25f, 0));
        // The pelvis passes null and gets no joint: it is the free end the other bones hang from.
        if (joinedTo) bone.AddComponent<engine::CharacterJoint>(joinedTo->GetComponent<engine::RigidBody>());
        return bone;
    }

    // Animated: bones kinematic without collisions, their colliders off, animator and main collider
    // on; a ragdoll the other way round.
    void ExpectAnimated(bool animated) const {
        // The checks do not stop at the first mismatch, so one failing run lists each bone and
        // each property that is wrong.
        for (engine::SceneObject* bone : Bones()) {
            SCOPED_TRACE(bone->Name());
            EXPECT_EQ(Body(bone).IsKinematic(), animated);
            EXPECT_EQ(Body(bone).DetectCollisions(), !animated);
            EXPECT_EQ(Shape(bone).Enabled(), !animated);
        }
        EXPECT_EQ(animator->Enabled(), animated);
        EXPECT_EQ(mainCollider->Enabled(), animated);
    }

    std::vector<engine::SceneObject*> Bones() const { return {pelvis, spine, head}; }
    // Body and Shape dereference what they find without a check, so they are only for objects
    // known to have the component, such as the bones.
    static engine::RigidBody& Body(engine::SceneObject* o) { return *o->GetComponent<engine::RigidBody>(); }
    static engine::Collider& Shape(engine::SceneObject* o) { return *o->GetComponent<engine::Collider>(); }
    // One fixed step per frame.
    void Steps(int n) { RunFrames(n, World().Clock().fixedDeltaTime); }
    // Keeps the order of the trace and gives an empty list when the body was never pushed. The
    // name must match exactly.
    std::vector<Impulse> ImpulsesOn(const std::string& body) const {
        std::vector<Impulse> out;
        for (const Impulse& i : impulses)
            if (i.body == body) out.push_back(i);
        return out;
    }

    LevelController* level = nullptr;
    GroundManager* grounds = nullptr;
    engine::Transform* follower = nullptr;
    engine::SceneObject* root = nullptr;
    engine::Collider* mainCollider = nullptr;
    // ExpectAnimated leaves this collider out; a test that cares about its state has to check it
    // separately.
    engine::Collider* bossTrigger = nullptr;
    engine::Animator* animator = nullptr;
    engine::SceneObject* skeleton = nullptr;
    engine::SceneObject* pelvis = nullptr;
    engine::SceneObject* spine = nullptr;
    engine::SceneObject* head = nullptr;
    engine::Transform* middle = nullptr;
    RagdollToggle* toggle = nullptr;
    CharactorRagdoll* ragdoll = nullptr;
    // Grows for the whole test, as nothing here clears it; a test that wants only later impulses
    // must clear it or compare frames.
    std::vector<Impulse> impulses;
};

}  // namespace boss_test
