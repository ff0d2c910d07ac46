#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/routine/job.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "engine/scene/ref.hpp"

namespace engine {

class Collider;
class SceneObject;
class Transform;
struct Contact;

// Behaviour attached to a scene object. The world calls the notifications below at fixed moments
// of the frame (see World); each call is guarded, so an exception is logged and the frame goes on.
class Component : public Object {
  public:
    Component() = default;
    // Copies are made by instantiate: settings are copied, engine bookkeeping is not.
    Component(const Component& other) : Object(other), callbacks(other.callbacks), enabled(other.enabled) {}
    ~Component() override = default;

    SceneObject& Owner() const { return *owner; }
    Transform& GetTransform() const;
    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    // Enabled and its scene object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Order of the per-frame calls among classes: lower runs earlier; ties in creation order.
    virtual int ExecutionOrder() const { return 0; }

    // Routines run on this component's runner stop when its object is deactivated or destroyed.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    // Jobs made for this owner run in its world and end when it is destroyed (its deactivation
    // leaves them running).
    JobOwner AsJobOwner();

    // Notifications.
    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnContact(const Contact& /*contact*/) {}
    virtual void OnTrigger(Collider& /*other*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnQuit() {}
    // Immediate-mode GUI drawing, once a frame while the frame draws (see ImmediateGui).
    virtual void OnGui() {}
    virtual void OnDestroyed() {}

  private:
    friend class World;
    friend class SceneObject;
    // A copy of the component: built in `at` (the storage a component of the same class left) when
    // given, else new.
    using Cloner = Component* (*)(const Component&, void* at);
    // Alive on an active object: disabling the component alone does not stop its routines.
    bool RunsRoutines() const;
    RoutineOwner AsRoutineOwner() const;
    // Its teardown: the routines and the jobs it owns end.
    void EndRoutinesAndJobs();

    // Which of the per-step notifications the class overrides (all, when not known): the frame
    // skips the others without a call.
    enum Callback : std::uint8_t { kPhysicsStep = 1, kFrame = 2, kLateFrame = 4, kAllCallbacks = 7 };
    template <class T>
    static constexpr std::uint8_t CallbacksOf() {
        std::uint8_t mask = 0;
        if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>)
            mask |= kPhysicsStep;
        if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) mask |= kFrame;
        if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) mask |= kLateFrame;
        return mask;
    }

    SceneObject* owner = nullptr;
    Cloner cloner = nullptr;
    std::uint8_t callbacks = kAllCallbacks;
    uint64_t creationOrder = 0;
    int order = 0;
    bool enabled = true;
    bool created = false;
    bool enabledNotified = false;
    bool firstFrameDone = false;
    bool firstFramePending = false;
    bool tearingDown = false;
    bool ownsJobs = false;
    std::vector<RoutineId> routines;
};

namespace detail {
// "object name (ComponentType)" for log lines.
std::string Describe(const Component& component);
}  // namespace detail

}  // namespace engine
