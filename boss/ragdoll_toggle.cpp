/*
 * Turns the boss into a ragdoll and back by switching the gathered bones one way and the animator
 * and main collider the other. The parts are gathered once, so bones added later are not switched.
 * A hit goes through RagdollActive, asks the ground manager for a surface, then leaves the push to
 * a routine that resumes a frame later.
 */
#include "boss/ragdoll_toggle.hpp"

#include <cstdint>
#include <string>

#include "boss/ground_manager.hpp"
#include "core/utils/wait_utils.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"
#include "game/game_controller.hpp"
#include "vocab/animator_paramater.hpp"

using Tallfern::Core::Runtime::Utils::WaitUtils;

namespace {
constexpr const char* kBossName = "Boss";

template <class T>
std::vector<engine::Ref<T>> InTree(const engine::SceneObject& root) {
    std::vector<engine::Ref<T>> out;
    for (T* t : root.GetComponentsInChildren<T>()) out.emplace_back(t);
    return out;
}
}  // namespace

void RagdollToggle::OnCreate() {
    collider = Owner().GetComponent<engine::Collider>();
}

void RagdollToggle::OnFirstFrame() {
    // Gathering comes first: over empty lists the switch below would leave the bones at their
    // authored settings.
    GetRigid();
    RagdollActive(false, {0, 0});
}

void RagdollToggle::GetRigid() {
    colliders = InTree<engine::Collider>(Owner());
    rigidbodys = InTree<engine::RigidBody>(Owner());
    CharacterJoints = InTree<engine::CharacterJoint>(Owner());
}

void RagdollToggle::RagdollActive(bool active, engine::Vector2 /*vtForce*/) {
    for (const auto& c : colliders)
        if (c && c->Owner().Name() != kBossName) c->SetEnabled(active);
    for (const auto& body : rigidbodys) {
        if (!body || body->Owner().Name() == kBossName) continue;
        body->SetDetectCollisions(active);
        body->SetKinematic(!active);
    }
    Animator->SetEnabled(!active);
    // Must follow the loop over `colliders`: that list holds this collider too, and unless its
    // object is named "Boss" the loop has just set it the opposite way.
    collider->SetEnabled(!active);
}

void RagdollToggle::AddForce(float force) {
    RagdollActive(true, {0, 0});
    const Ground& ground = GameController::Instance()->groundManager->GetGround();
    // A force of 10 gives (-1, -10) for Up, (1, 10) for Down, (2, 10) for Left and (-2, 10) for
    // Right.
    switch (ground.directionType) {
        case DirectionType::Up:
            StartRoutine(IeAddForce({-0.1f * force, -force}));
            break;
        case DirectionType::Down:
            StartRoutine(IeAddForce({0.1f * force, force}));
            break;
        case DirectionType::Left:
            StartRoutine(IeAddForce({0.2f * force, force}));
            break;
        case DirectionType::Right:
            StartRoutine(IeAddForce({-0.2f * force, force}));
            break;
    }
    const std::string_view name = EnumName(ground.directionType);
    engine::Log::Info(name.empty() ? std::to_string(static_cast<int>(ground.directionType))
                                   : std::string(name));
}

void RagdollToggle::AddForce(engine::Vector3 vtForce) {
    StartRoutine(IeAddForce({vtForce.x, vtForce.y}));
}

void RagdollToggle::SetNormal() {
    RagdollActive(false, {0, 0});
    Animator->SetTrigger(static_cast<std::uint32_t>(AnimatorParamater::Idle));
}

void RagdollToggle::SetActiveAnimator(bool isActive) {
    Animator->SetEnabled(isActive);
}

void RagdollToggle::DestroyRigid() {
    engine::World& world = Owner().GetWorld();
    for (const auto& c : colliders)
        if (c) world.DestroyNow(*c);
    // Joints go before the bodies, so none is left tied to a destroyed body.
    for (const auto& joint : CharacterJoints)
        if (joint) world.DestroyNow(*joint);
    for (const auto& body : rigidbodys)
        if (body) world.DestroyNow(*body);
    colliders.clear();
    CharacterJoints.clear();
    rigidbodys.clear();
}

engine::Routine RagdollToggle::IeAddForce(engine::Vector2 vtForces) {
    co_await WaitUtils::WaitForFrame;
    // The list is read after the wait, so a DestroyRigid during it leaves nothing to push. Each
    // body gets the whole impulse, not a share.
    for (const auto& body : rigidbodys)
        if (body) body->AddForce({vtForces.x, vtForces.y, 0}, engine::ForceMode::Impulse);
}
