#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/routine/routine_scheduler.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/time/time.hpp"

namespace engine {

class World;

// Where a system runs among the others: in every step of the frame systems are called in this
// order, systems of one place in the order they were added. Each system class names its place as
// `static constexpr SystemPlace kPlace`.
enum class SystemPlace {
    Script,      // an input script plays before anything reads input
    Ui,          // canvases are laid out before touches are tested against them; draw list
    Input,       // touch input delivers fingers (the event system hears them)
    UiEvents,    // the event system
    Physics,     // the Bullet world
    UiElements,  // animated UI elements and the pop-up queue
    Tweens,
    Animation,
    Audio,
    Renderer,  // the 3D scene, then the UI of the draw sources, then the debug overlay
    Trace,     // the trace file, which writes out each finished frame last
};

// A piece of the engine that takes part in the frame (input, physics, tweens, drawing ...).
class WorldSystem {
  public:
    virtual ~WorldSystem() = default;
    virtual void ReadInput(World&) {}
    virtual void PhysicsStep(World&, float /*dt*/) {}
    virtual void Advance(World&, float /*dt*/) {}
    // In a paused frame, instead of Advance: what moves on while game time stands still (the
    // interface), by the frame's real length.
    virtual void AdvancePaused(World&, float /*realDt*/) {}
    virtual void Draw(World&) {}
    virtual void EndFrame(World&) {}
    // The application was paused or resumed (World::SetApplicationPaused).
    virtual void OnApplicationPause(World&, bool /*paused*/) {}
};

namespace detail {
size_t NextClassIndex();
// A small number per class asked for, so that a world finds systems and components by index.
template <class T>
size_t ClassIndex() {
    static const size_t index = NextClassIndex();
    return index;
}
}  // namespace detail

// Owns every scene object, component, routine and system, and runs the frame.
//
// One frame, in order:
//   1. systems read input (touch, window); finger events and UI presses are delivered.
//   2. fixed steps, as many as the elapsed game time needs (at most maxStepsPerFrame; the rest of a
//      stall is dropped): components' OnPhysicsStep, then the systems' physics step. Inside a step,
//      Time reports the step's own game time and the fixed delta, and routine waits start from it.
//   3. OnFirstFrame of components enabled since the last frame (and of those they create).
//   4. OnFrame, by execution order, then creation order.
//   5. routines whose waits are over resume; systems advance (tweens, animators); OnLateFrame.
//   6. systems draw.
//   7. end-of-frame routines resume; deferred destroys, then delayed destroys whose time has come.
//   8. systems end the frame.
// Components take part in 2, 4 and 5 once their OnFirstFrame has run, while active and enabled.
// While the application is paused no game time passes: a frame reads input, draws and does 7's
// destroys and 8, and only AdvancePaused runs in 5; 2, 3, 4, the routines and Advance wait for the
// resume, which goes on where the pause stopped. A pause or resume made while input is read (by a
// script, which plays first) holds for that whole frame.
// Every call into a component is guarded: an exception is logged naming the object and the step.
// Systems run by their SystemPlace; one added during a step joins it if its place is still to come.
//
// Plain pointers are for the frame they were got in. GetComponent, FindAll and FindFirst results
// and a contact's colliders and body stay valid until the end of the frame even when their object is
// destroyed meanwhile (it is released then); a contact's points only during the notification. To
// keep a reference across frames, keep a handle (Ref<T>): it reads as empty once its object is gone.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world the game runs in: the one running its frame, else the newest live world.
    static World& Current();
    static World* CurrentOrNull();
    // Small and unique among the live worlds; a world made after one is gone may take its id.
    uint32_t Id() const { return id; }

    // --- objects
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Copies a whole tree with its components; handles into the tree follow the copy.
    SceneObject& Instantiate(const SceneObject& source, Transform* parent = nullptr);
    SceneObject& Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation,
                             Transform* parent = nullptr);
    // The same, for what is made again and again: once such a copy is destroyed, the storage of its
    // objects and components is kept, and a later copy of the same source is built in it. The copy
    // is the same as a new one in every other way: new handles (the old ones stay dead), components
    // copied from the source and created afresh, the same trace lines.
    SceneObject& InstantiateReusing(const SceneObject& source, Transform* parent = nullptr);
    SceneObject& InstantiateReusing(const SceneObject& source, Vector3 position, Quaternion rotation,
                                    Transform* parent = nullptr);
    // Deferred to the end of the frame, or after `delaySeconds` of game time.
    void Destroy(Object& object, float delaySeconds = 0);
    void DestroyNow(Object& object);
    int ObjectCount() const;

    // --- scenes: a scene is built in code by its builder; loading one replaces the loaded scene
    // except for objects kept alive.
    void RegisterScene(std::string name, std::function<void(World&)> builder);
    void LoadScene(std::string_view name);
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
        T* first = nullptr;
        ForEachOfType<T>([&](T& t) {
            if (!predicate(t)) return true;
            first = &t;
            return false;
        });
        return first;
    }
    // FindAll into a list the caller keeps, so a path that runs every frame reuses its storage.
    template <class T>
    void FindAll(std::vector<T*>& out) const {
        out.clear();
        ForEachOfType<T>([&](T& t) {
            out.push_back(&t);
            return true;
        });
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
    // Tells every component and system, then holds game time from the next step on (see above).
    void SetApplicationPaused(bool paused);
    bool ApplicationPaused() const { return paused; }
    // Tells every component, once, that the application quits; the caller ends the loop.
    void Quit();
    bool QuitRequested() const { return quitRequested; }

    FrameClock& Clock() { return clock; }
    const FrameClock& Clock() const { return clock; }
    RoutineScheduler& Routines() { return routines; }

    template <class S, class... Args>
    S& AddSystem(Args&&... args) {
        static_assert(std::is_same_v<decltype(S::kPlace), const SystemPlace>, "a system names its place");
        auto system = std::make_unique<S>(std::forward<Args>(args)...);
        S& ref = *system;
        InsertSystem(S::kPlace, detail::ClassIndex<S>(), std::move(system));
        return ref;
    }
    // The first system added as an S; nullptr when there is none.
    template <class S>
    S* GetSystem() const {
        const size_t index = detail::ClassIndex<S>();
        return index < systemsByType.size() ? static_cast<S*>(systemsByType[index]) : nullptr;
    }
    // Calls `f` on every system that is (or derives from) S, in frame order; builds no list, so a
    // call per event or frame allocates nothing.
    template <class S, class F>
    void ForEachSystemOf(F&& f) const {
        for (size_t i = 0; i < systems.size(); ++i)
            if (auto* t = dynamic_cast<S*>(systems[i].system.get())) f(*t);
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
    struct PlacedSystem {
        SystemPlace place;
        std::unique_ptr<WorldSystem> system;
    };
    // What a destroyed reusable copy leaves for the next copy of its source.
    struct Parked {
        // Its objects in the order of its tree, each with its list of components emptied.
        std::vector<SceneObject*> objects;
        // Its components' storage, destructed, in the same order, and their classes.
        std::vector<void*> storage;
        std::vector<std::type_index> classes;
        // Each object's component count and child count, in the same order.
        std::vector<size_t> shape;
        // Each object's transform's list of children, emptied.
        std::vector<std::vector<Transform*>> childLists;
        // Empty, keeping the lists' memory.
        void Clear() {
            objects.clear();
            storage.clear();
            classes.clear();
            shape.clear();
            childLists.clear();
        }
    };
    // Working lists handed out and taken back, so steady spawning and destroying keep their memory;
    // a handler that spawns or destroys while one is out takes another.
    template <class T>
    class ScratchLists {
      public:
        std::vector<T> Take() {
            if (spare.empty()) return {};
            std::vector<T> list = std::move(spare.back());
            spare.pop_back();
            return list;
        }
        void Give(std::vector<T>&& list) {
            list.clear();
            spare.push_back(std::move(list));
        }

      private:
        std::vector<std::vector<T>> spare;
    };
    // Calls a visitor of FindAll and FindFirst on one component; false stops the walk.
    struct Visitor {
        void* context;
        bool (*visit)(void* context, Component& component);
    };

    // Time, jobs and handles without a world of their own follow the current world.
    static void MakeCurrent();
    void EnterFrame();
    void LeaveFrame();
    // This frame's game time: run on from where the previous frame left it, or held there.
    void RunGameTime();
    void HoldGameTime();
    void InsertSystem(SystemPlace place, size_t typeIndex, std::unique_ptr<WorldSystem> system);
    // Calls `f` on every system in frame order; one added meanwhile is called if its place comes later.
    template <class F>
    void ForEachSystem(F&& f) {
        for (size_t i = 0; i < systems.size(); ++i) {
            WorldSystem* system = systems[i].system.get();
            const size_t count = systems.size();
            f(*system);
            if (systems.size() != count) i = IndexOfSystem(*system);
        }
    }
    size_t IndexOfSystem(const WorldSystem& system) const;
    template <class T, class F>
    void ForEachOfType(F&& f) const {
        static_assert(std::is_base_of_v<Component, T>, "only components are found");
        auto visit = [&f](Component& c) { return f(static_cast<T&>(c)); };
        VisitFindable(detail::ClassIndex<T>(),
                      [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; },
                      {&visit, [](void* v, Component& c) { return (*static_cast<decltype(visit)*>(v))(c); }});
    }
    // Visits every findable component whose class passes `derives`, in creation order.
    void VisitFindable(size_t classIndex, bool (*derives)(const Component&), Visitor visitor) const;
    Handle AllocateSlot(Object* object);
    void FreeSlot(Handle h);
    SceneObject& NewObject(std::string name);
    void Register(SceneObject& owner, Component& component);
    void BeginBatch() { ++batchDepth; }
    void EndBatch();
    void RunCreation(std::span<Component* const> list);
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
    // With `reuse`, in the storage a destroyed copy of `source` left, if one fits.
    SceneObject& CopyTree(const SceneObject& source, Transform* parent, bool reuse);
    // Copies `source`; with a pose, the copy is placed there before its components are created.
    SceneObject& InstantiateAt(const SceneObject& source, const std::pair<Vector3, Quaternion>* pose,
                               Transform* parent, bool reuse);
    // Takes what a destroyed copy of the source left when its shape is the source's (the source's tree
    // in `sourceTree`); what no longer fits is let go.
    bool TakeParked(const SceneObject& source, std::span<SceneObject* const> sourceTree, Parked& out);
    // Keeps what the destroyed reusable copies leave; before their objects leave the list.
    void ParkDestroyedCopies(std::vector<SceneObject*>& parkedObjects);
    static bool Fits(const Parked& parked, std::span<SceneObject* const> sourceTree);
    static void Free(Parked& parked);

    friend class SceneObject;
    friend class Component;

    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
    std::vector<std::unique_ptr<SceneObject>> objects;  // creation order
    std::vector<Component*> components;                 // creation order
    // Components by concrete class, each list in creation order; and for every class that was
    // searched for, whether each concrete class derives from it (-1: not known yet).
    std::unordered_map<std::type_index, size_t> concreteIndex;
    std::vector<std::vector<Component*>> byConcrete;
    mutable std::vector<std::vector<signed char>> derivesFrom;
    std::vector<Component*> dispatch;  // by execution order, then creation
    // The same order, each holding only the components whose class overrides that notification.
    std::vector<Component*> physicsStepDispatch;
    std::vector<Component*> frameDispatch;
    std::vector<Component*> lateFrameDispatch;
    std::vector<Component*> dispatchPending;
    std::vector<Ref<Component>> firstFrameQueue;
    std::vector<Component*> batch;
    ScratchLists<SceneObject*> objectLists;
    ScratchLists<Component*> componentLists;
    ScratchLists<std::pair<uint64_t, Handle>> remapLists;
    ScratchLists<Ref<Object>> destroyLists;
    ScratchLists<Ref<Component>> firstFrameLists;
    std::unordered_map<uint64_t, std::vector<Parked>> parked;  // by source serial
    std::vector<Parked> spareParked;                           // emptied, for the next to park
    // The lists an activation change walks, kept for reuse one pair per nesting level (a handler
    // may change another object's activation), so a steady toggle allocates nothing.
    struct ActivationLists {
        std::vector<SceneObject*> tree;
        std::vector<Component*> components;
    };
    std::deque<ActivationLists> activationLists;
    size_t activationDepth = 0;
    std::vector<std::unique_ptr<Component>> componentGraveyard;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<DelayedDestroy> delayedDestroy;
    std::map<std::string, std::function<void(World&)>, std::less<>> sceneBuilders;
    std::map<std::string, std::function<SceneObject&(World&)>, std::less<>> templateBuilders;
    std::map<std::string, Ref<SceneObject>, std::less<>> templates;
    std::vector<PlacedSystem> systems;        // by place, then as added
    std::vector<WorldSystem*> systemsByType;  // by ClassIndex: the first added of each class
    RoutineScheduler routines;
    FrameClock clock;
    double fixedAccumulator = 0;
    double previousGameTime = 0;  // where this frame's game time starts
    float frameDt = 0;            // this frame's real length
    bool readingInput = false;
    uint64_t nextCreationOrder = 0;
    int batchDepth = 0;
    int templateDepth = 0;
    int activeScene = 1;
    int nextScene = 2;
    bool needsCompaction = false;
    bool paused = false;
    bool quitRequested = false;
    bool quitNotified = false;
    uint32_t id = 0;  // index in the table of live worlds, kept in every handle
};

inline constexpr int kKeepAliveScene = -1;

}  // namespace engine
