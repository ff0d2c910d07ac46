#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"

namespace engine {

class World;

// A piece of the engine that takes part in the frame (input, physics, tweens, drawing ...).
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void ReadInput(World&) {}
    virtual void PhysicsStep(World&, float /*dt*/) {}
    virtual void Advance(World&, float /*dt*/) {}
    virtual void Draw(World&) {}
};

// Owns every scene object, component, routine and system, and runs the frame.
//
// One frame, in order:
//   1. systems read input (touch, window); finger events and UI presses are delivered.
//   2. fixed steps, as many as the elapsed game time needs (at most maxStepsPerFrame; the rest of a
//      stall is dropped): components' OnPhysicsStep, then the systems' physics step.
//   3. OnFirstFrame of components enabled since the last frame (and of those they create).
//   4. OnFrame, by execution order, then creation order.
//   5. routines whose waits are over resume; systems advance (tweens, animators); OnLateFrame.
//   6. systems draw.
//   7. end-of-frame routines resume; deferred destroys, then delayed destroys whose time has come.
// Components take part in 2, 4 and 5 once their OnFirstFrame has run, while active and enabled.
// Every call into a component is guarded: an exception is logged naming the object and the step.
// Systems are walked by index, so a system added during a frame joins the remaining steps.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in; the newest live world.
    static World& Current();
    static World* CurrentOrNull();

    // --- objects
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies a whole tree with its components; handles into the tree follow the copy.
    SceneObject& Instantiate(const SceneObject& source, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // Deferred to the end of the frame, or after `delaySeconds` of game time.
    void Destroy(Object& object, float delaySeconds = 0);
    void DestroyNow(Object& object);
    int ObjectCount() const;

    // --- scenes: a scene is built in code by its builder; loading one replaces the loaded scene
    // except for objects kept alive.
    void RegisterScene(std::string name, std::function<void(World&)> builder);
    void LoadScene(std::string_view name);
    int ActiveSceneId() const { return activeScene; }
    // The root of `object` survives scene loads from now on.
    void KeepAlive(SceneObject& object);

    // --- templates by name (the resource registry). A builder makes the template's tree; it is
    // built once, on first load, and never notified.
    void RegisterTemplate(std::string name, std::function<SceneObject&(World&)> builder);
    // nullptr when no template has that name.
    SceneObject* LoadTemplate(std::string_view name);

    // --- finding active components, in creation order; templates and objects whose deferred
    // destroy is pending are never found
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> out;
        FindAll(out);
        return out;
    }
    template <class T>
    T* FindFirst() const {
        return FindFirst<T>([](const T&) { return true; });
    }
    template <class T, class Predicate>
    T* FindFirst(Predicate&& predicate) const {
        for (Component* c : components)
            if (auto* t = dynamic_cast<T*>(c); t && Findable(*c) && predicate(*t)) return t;
        return nullptr;
    }
    // FindAll into a list the caller keeps, so a path that runs every frame reuses its storage.
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        out.clear();
        for (Component* c : components)
            if (auto* t = dynamic_cast<T*>(c); t && Findable(*c)) out.push_back(t);
    }
    SceneObject* FindWithTag(std::string_view tag) const;
    SceneObject* FindByName(std::string_view name) const;
    std::vector<SceneObject*> RootObjects() const;

    // --- the frame
    void Frame(float dt);
    // Calls `f` on every component that takes part in the frame (first frame done, active and
    // enabled), in dispatch order; for systems that run a notification of their own.
    template <class F>
    void ForEachReady(F&& f) {
        MergeDispatch();
        for (size_t i = 0; i < dispatch.size(); ++i)
            if (Ready(*dispatch[i])) f(*dispatch[i]);
    }
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused; }
    // Tells every component, once, that the application quits; the caller ends the loop.
    void Quit();
    bool QuitRequested() const { return quitRequested; }
    void RequestQuit() { quitRequested = true; }

    FrameClock& Clock() { return clock; }
    const FrameClock& Clock() const { return clock; }
    RoutineScheduler& Routines() { return routines; }

    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        systems.push_back(std::move(system));
        return ref;
    }
    template <class S>
    S* GetSystem() const {
        for (const auto& s : systems)
            if (auto* t = dynamic_cast<S*>(s.get())) return t;
        return nullptr;
    }
    // Every system that is (or derives from) S, in the order they were added.
    template <class S>
    std::vector<S*> GetSystems() const {
        std::vector<S*> out;
        for (const auto& s : systems)
            if (auto* t = dynamic_cast<S*>(s.get())) out.push_back(t);
        return out;
    }
    template <class S>
    S& GetOrAddSystem() {
        if (S* s = GetSystem<S>()) return *s;
        return AddSystem<S>();
    }

    // Runs `call` on `component`, logging an exception as an error line naming the step.
    template <class F>
    void Guard(Component& component, const char* step, F&& call) {
        try {
            call();
        } catch (const std::exception& e) {
            ReportError(component, step, e.what());
        } catch (...) {
            ReportError(component, step, "unknown exception");
        }
    }

    // Used by the handle and component machinery.
    Object* Resolve(Handle h) const;
    void OnComponentEnabledChanged(Component& component);
    void OnActiveChanged(SceneObject& object, bool wasActive);

  private:
    struct Slot {
        Object* object = nullptr;
        uint64_t serial = 0;
    };
    struct DelayedDestroy {
        double due;
        Handle handle;
    };

    Handle AllocateSlot(Object* object);
    void FreeSlot(Handle h);
    SceneObject& NewObject(std::string name);
    void Register(SceneObject& owner, Component& component);
    void BeginBatch() { ++batchDepth; }
    void EndBatch();
    void RunCreation(std::vector<Component*> list);
    void NotifyEnabled(Component& c);
    void NotifyDisabled(Component& c, bool objectDeactivated);
    void RunFirstFrames();
    void MergeDispatch();
    void DestroyObjectNow(SceneObject& object);
    void DestroyComponentNow(Component& component);
    void ProcessDestroys();
    void Compact();
    bool Findable(const Component& c) const;
    static bool DispatchBefore(const Component* a, const Component* b);
    bool Ready(const Component& c) const;
    void ReportError(Component& component, const char* step, const char* what);
    static void Subtree(SceneObject& root, std::vector<SceneObject*>& out, bool activeOnly);
    SceneObject& CopyTree(const SceneObject& source, Transform* parent);
    // Copies `source`; with a pose, the copy is placed there before its components are created.
    SceneObject& InstantiateAt(const SceneObject& source, const std::pair<Vector3, Quaternion>* pose,
                               Transform* parent);

    friend class SceneObject;
    friend class Component;

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<std::unique_ptr<SceneObject>> objects;  // creation order
    std::vector<Component*> components;                 // creation order, for finding
    std::vector<Component*> dispatch;                   // by execution order, then creation
    std::vector<Component*> dispatchPending;
    std::vector<Ref<Component>> firstFrameQueue;
    std::vector<Component*> batch;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<DelayedDestroy> delayedDestroy;
    std::map<std::string, std::function<void(World&)>, std::less<>> sceneBuilders;
    std::map<std::string, std::function<SceneObject&(World&)>, std::less<>> templateBuilders;
    std::map<std::string, Ref<SceneObject>, std::less<>> templates;
    std::vector<std::unique_ptr<WorldSystem>> systems;
    RoutineScheduler routines;
    FrameClock clock;
    double fixedAccumulator = 0;
    uint64_t nextCreationOrder = 0;
    int batchDepth = 0;
    int templateDepth = 0;
    int activeScene = 1;
    int nextScene = 2;
    bool needsCompaction = false;
    bool paused = false;
    bool quitRequested = false;
    bool quitNotified = false;
    World* previous = nullptr;
};

inline constexpr int kKeepAliveScene = -1;

}  // namespace engine
