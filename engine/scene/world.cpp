#include "engine/scene/world.hpp"

#include <cxxabi.h>

#include <algorithm>
#include <unordered_map>

#include "engine/log/log.hpp"
#include "engine/log/trace.hpp"

namespace engine {
namespace {

World* currentWorld = nullptr;

uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

// Active while a tree is being copied: source handle serial -> handle of its copy.
const std::unordered_map<uint64_t, Handle>* activeRemap = nullptr;

}  // namespace

bool World::DispatchBefore(const Component* a, const Component* b) {
    if (a->order != b->order) return a->order < b->order;
    return a->creationOrder < b->creationOrder;
}

namespace {

void TraceSpawn(const SceneObject& source, const SceneObject& copy) {
    if (!Trace::Enabled() || copy.IsTemplate()) return;
    const Vector3 p = copy.GetTransform().Position();
    Trace::Emit("spawn", {{"template", source.Name()}, {"obj", copy.Name()}, {"pos", {p.x, p.y, p.z}}});
}

}  // namespace

namespace detail {

Object* ResolveHandle(Handle h) {
    return currentWorld ? currentWorld->Resolve(h) : nullptr;
}

Handle RemapHandle(Handle h) {
    if (!activeRemap || h.serial == 0) return h;
    auto it = activeRemap->find(h.serial);
    return it == activeRemap->end() ? h : it->second;
}

std::string TypeName(const std::type_info& info) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : info.name();
    std::free(demangled);
    return name;
}

void ThrowMissingReference(const char* mangledTypeName) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangledTypeName, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangledTypeName;
    std::free(demangled);
    throw MissingReference("MissingReference: the " + name +
                           " has been destroyed but is still being accessed through a handle");
}

std::string Describe(const Component& component) {
    return "'" + component.Owner().Name() + "' (" + TypeName(typeid(component)) + ")";
}

}  // namespace detail

World::World() : previous(currentWorld) {
    currentWorld = this;
    RoutineScheduler::SetCurrent(&routines);
    slots.push_back({});  // slot 0 is never used, so an empty handle never resolves
}

World::~World() {
    // Routines may hold handles and refer to components: end them first.
    routines.Clear();
    systems.clear();
    objects.clear();
    componentGraveyard.clear();
    currentWorld = previous;
    RoutineScheduler::SetCurrent(previous ? &previous->routines : nullptr);
}

World& World::Current() {
    if (!currentWorld) throw std::logic_error("no World exists");
    return *currentWorld;
}

World* World::CurrentOrNull() {
    return currentWorld;
}

Object* World::Resolve(Handle h) const {
    if (h.slot == 0 || h.slot >= slots.size()) return nullptr;
    const Slot& s = slots[h.slot];
    return s.serial == h.serial ? s.object : nullptr;
}

Handle World::AllocateSlot(Object* object) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index] = {object, NextSerial()};
    return {index, slots[index].serial};
}

void World::FreeSlot(Handle h) {
    if (h.slot == 0 || h.slot >= slots.size() || slots[h.slot].serial != h.serial) return;
    slots[h.slot] = {};
    freeSlots.push_back(h.slot);
}

SceneObject& World::NewObject(std::string name) {
    objects.push_back(std::unique_ptr<SceneObject>(new SceneObject()));
    SceneObject& obj = *objects.back();
    obj.handle = AllocateSlot(&obj);
    obj.SetName(std::move(name));
    obj.sceneId = activeScene;
    obj.isTemplate = templateDepth > 0;
    return obj;
}

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    if (parent && parent->Owner().destroyed)
        throw std::logic_error("cannot create '" + name + "' under '" + parent->Owner().Name() +
                               "' while it is destroyed");
    SceneObject& obj = NewObject(std::move(name));
    auto transform = std::make_unique<Transform>();
    obj.transform = transform.get();
    transform->owner = &obj;
    transform->handle = AllocateSlot(transform.get());
    transform->created = true;
    obj.components.push_back(std::move(transform));
    if (parent) {
        obj.transform->SetParent(parent, false);
        obj.isTemplate = obj.isTemplate || parent->Owner().isTemplate;
    }
    return obj;
}

void World::Register(SceneObject& owner, Component& component) {
    component.owner = &owner;
    component.order = component.ExecutionOrder();
    component.creationOrder = nextCreationOrder++;
    components.push_back(&component);
}

void SceneObject::Attach(std::unique_ptr<Component> component) {
    if (destroyed) throw std::logic_error("cannot add a component to '" + Name() + "' while it is destroyed");
    World& world = World::Current();
    Component& c = *component;
    c.handle = world.AllocateSlot(&c);
    components.push_back(std::move(component));
    world.Register(*this, c);
    if (isTemplate) return;
    if (world.batchDepth > 0) {
        world.batch.push_back(&c);
    } else {
        world.RunCreation({&c});
    }
}

void World::EndBatch() {
    if (--batchDepth > 0) return;
    std::vector<Component*> list;
    list.swap(batch);
    std::stable_sort(list.begin(), list.end(),
                     [](const Component* a, const Component* b) { return a->order < b->order; });
    RunCreation(std::move(list));
}

void World::RunCreation(std::vector<Component*> list) {
    for (Component* c : list) {
        if (!c->IsAlive() || c->owner->isTemplate || !c->owner->ActiveInHierarchy()) continue;
        if (!c->created) {
            c->created = true;
            dispatchPending.push_back(c);
            Guard(*c, "creation", [c] { c->OnCreate(); });
        }
        if (c->IsAlive() && c->enabled && !c->enabledNotified && c->owner->ActiveInHierarchy())
            NotifyEnabled(*c);
    }
}

void World::NotifyEnabled(Component& c) {
    c.enabledNotified = true;
    if (!c.firstFrameDone && !c.firstFramePending) {
        c.firstFramePending = true;
        firstFrameQueue.emplace_back(&c);
    }
    Guard(c, "enable", [&c] { c.OnEnabled(); });
}

void World::NotifyDisabled(Component& c, bool objectDeactivated) {
    c.enabledNotified = false;
    if (objectDeactivated) c.StopAllRoutines();
    Guard(c, "disable", [&c] { c.OnDisabled(); });
}

void World::OnComponentEnabledChanged(Component& c) {
    if (c.owner->isTemplate || !c.owner->ActiveInHierarchy()) return;
    if (!c.created) {
        RunCreation({&c});
    } else if (c.enabled && !c.enabledNotified) {
        NotifyEnabled(c);
    } else if (!c.enabled && c.enabledNotified) {
        NotifyDisabled(c, false);
    }
}

void World::Subtree(SceneObject& root, std::vector<SceneObject*>& out, bool activeOnly) {
    if (activeOnly && !root.activeSelf) return;
    out.push_back(&root);
    for (Transform* child : root.transform->Children()) Subtree(child->Owner(), out, activeOnly);
}

void World::OnActiveChanged(SceneObject& object, bool wasActive) {
    const bool nowActive = object.ActiveInHierarchy();
    if (Trace::Enabled() && !object.isTemplate && wasActive != nowActive)
        Trace::Emit("active", {{"obj", object.Name()}, {"active", nowActive}});
    if (wasActive == nowActive || object.isTemplate) return;
    // The object itself changed; below it only children that are active themselves follow.
    std::vector<SceneObject*> tree{&object};
    for (Transform* child : object.transform->Children()) Subtree(child->Owner(), tree, true);
    if (nowActive) {
        std::vector<Component*> list;
        for (SceneObject* o : tree)
            for (auto& c : o->components)
                if (c.get() != o->transform) list.push_back(c.get());
        RunCreation(std::move(list));
    } else {
        // A handler may add or destroy components meanwhile: walk the ones there are now.
        std::vector<Component*> list;
        for (SceneObject* o : tree)
            for (auto& c : o->components) list.push_back(c.get());
        for (Component* c : list)
            if (c->enabledNotified && c->IsAlive()) NotifyDisabled(*c, true);
    }
}

SceneObject& World::CopyTree(const SceneObject& source, Transform* parent) {
    std::vector<SceneObject*> sourceTree;
    Subtree(const_cast<SceneObject&>(source), sourceTree, false);

    // Reserve every copy's handle first, so handles between copied components can be remapped.
    std::unordered_map<uint64_t, Handle> remap;
    for (SceneObject* o : sourceTree) {
        remap[o->handle.serial] = AllocateSlot(nullptr);
        for (auto& c : o->components)
            if (c->IsAlive()) remap[c->handle.serial] = AllocateSlot(nullptr);
    }

    std::vector<SceneObject*> copies;
    activeRemap = &remap;
    try {
        for (SceneObject* src : sourceTree) {
            objects.push_back(std::unique_ptr<SceneObject>(new SceneObject()));
            SceneObject& copy = *objects.back();
            copy.handle = remap.at(src->handle.serial);
            slots[copy.handle.slot].object = &copy;
            copy.SetName(src->Name());
            copy.tag = src->tag;
            copy.layer = src->layer;
            copy.activeSelf = src->activeSelf;
            copy.sceneId = activeScene;
            copy.isTemplate = templateDepth > 0;
            for (auto& c : src->components) {
                if (!c->IsAlive()) continue;
                std::unique_ptr<Component> clone;
                if (c.get() == src->transform) {
                    clone = std::make_unique<Transform>(*src->transform);
                    copy.transform = static_cast<Transform*>(clone.get());
                    clone->created = true;
                    clone->owner = &copy;
                } else if (c->cloner) {
                    clone = c->cloner(*c);
                    clone->cloner = c->cloner;
                } else {
                    throw std::logic_error("component " + detail::TypeName(typeid(*c)) + " cannot be copied");
                }
                clone->handle = remap.at(c->handle.serial);
                slots[clone->handle.slot].object = clone.get();
                Component& installed = *clone;
                copy.components.push_back(std::move(clone));
                if (&installed != copy.transform) {
                    Register(copy, installed);
                    if (!copy.isTemplate) batch.push_back(&installed);
                }
            }
            copies.push_back(&copy);
        }
    } catch (...) {
        activeRemap = nullptr;
        throw;
    }
    activeRemap = nullptr;

    for (size_t i = 1; i < sourceTree.size(); ++i) {
        Transform* srcParent = sourceTree[i]->transform->Parent();
        auto* parentCopy = static_cast<SceneObject*>(Resolve(remap.at(srcParent->Owner().handle.serial)));
        Transform& t = *copies[i]->transform;
        t.parent = parentCopy->transform;
        parentCopy->transform->children.push_back(&t);
    }
    SceneObject& root = *copies.front();
    if (parent) root.transform->SetParent(parent, false);
    return root;
}

SceneObject& World::Instantiate(const SceneObject& source, Transform* parent) {
    return InstantiateAt(source, nullptr, parent);
}

SceneObject& World::Instantiate(const SceneObject& source, Vector3 position, Quaternion rotation,
                                Transform* parent) {
    const std::pair<Vector3, Quaternion> pose{position, rotation};
    return InstantiateAt(source, &pose, parent);
}

SceneObject& World::InstantiateAt(const SceneObject& source, const std::pair<Vector3, Quaternion>* pose,
                                  Transform* parent) {
    BeginBatch();
    SceneObject* root = nullptr;
    try {
        root = &CopyTree(source, parent);
        if (pose) root->transform->SetPositionAndRotation(pose->first, pose->second);
    } catch (...) {
        EndBatch();
        throw;
    }
    EndBatch();
    TraceSpawn(source, *root);
    return *root;
}

void World::Destroy(Object& object, float delaySeconds) {
    if (!object.IsAlive()) return;
    if (delaySeconds > 0) {
        delayedDestroy.push_back({clock.gameTime + delaySeconds, object.GetHandle()});
    } else {
        object.destroyPending = true;
        pendingDestroy.emplace_back(&object);
    }
}

void World::DestroyNow(Object& object) {
    if (!object.IsAlive()) return;
    if (auto* so = dynamic_cast<SceneObject*>(&object)) {
        DestroyObjectNow(*so);
    } else if (auto* t = dynamic_cast<Transform*>(&object)) {
        DestroyObjectNow(t->Owner());
    } else {
        DestroyComponentNow(static_cast<Component&>(object));
    }
}

void World::DestroyComponentNow(Component& c) {
    // Its object's teardown takes care of it; and a handler may ask again while it goes.
    if (c.tearingDown || c.owner->destroyed) return;
    c.tearingDown = true;
    if (c.enabledNotified) NotifyDisabled(c, true);
    c.StopAllRoutines();
    if (c.created && !c.owner->isTemplate) Guard(c, "destroy", [&c] { c.OnDestroyed(); });
    FreeSlot(c.handle);
    c.destroyed = true;
    auto& list = c.owner->components;
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
    needsCompaction = true;
}

void World::DestroyObjectNow(SceneObject& object) {
    if (Trace::Enabled() && !object.isTemplate) Trace::Emit("destroy", {{"obj", object.Name()}});
    std::vector<SceneObject*> tree;
    Subtree(object, tree, false);
    // From here nothing in the tree takes new components or children, and no component of it is
    // destroyed on its own, so the lists below stay as they are while handlers run.
    std::vector<Component*> all;
    for (SceneObject* o : tree) {
        o->destroyed = true;
        for (auto& c : o->components) all.push_back(c.get());
    }
    for (Component* c : all)
        if (c->enabledNotified && !c->destroyed) NotifyDisabled(*c, true);
    for (Component* c : all) {
        if (c->destroyed) continue;
        c->StopAllRoutines();
        if (c->created && c != c->owner->transform && !c->owner->isTemplate)
            Guard(*c, "destroy", [c] { c->OnDestroyed(); });
    }
    for (Component* c : all) {
        FreeSlot(c->handle);
        c->destroyed = true;
    }
    for (SceneObject* o : tree) FreeSlot(o->handle);
    if (Transform* parent = object.transform->parent) {
        std::erase(parent->children, object.transform);
        object.transform->parent = nullptr;
    }
    needsCompaction = true;
}

int World::ObjectCount() const {
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [](const auto& o) { return !o->destroyed && !o->isTemplate; }));
}

void World::Compact() {
    if (!needsCompaction) return;
    needsCompaction = false;
    auto dead = [](const Component* c) { return c->destroyed; };
    std::erase_if(components, dead);
    std::erase_if(dispatch, dead);
    std::erase_if(dispatchPending, dead);
    std::erase_if(batch, dead);
    std::erase_if(objects, [](const auto& o) { return o->destroyed; });
    componentGraveyard.clear();
}

void World::ProcessDestroys() {
    std::vector<Ref<Object>> now;
    now.swap(pendingDestroy);
    for (auto& ref : now)
        if (Object* o = ref.Get()) DestroyNow(*o);
    if (!delayedDestroy.empty()) {
        std::vector<DelayedDestroy> due;
        std::erase_if(delayedDestroy, [&](const DelayedDestroy& d) {
            if (d.due > clock.gameTime + 1e-5) return false;
            due.push_back(d);
            return true;
        });
        for (auto& d : due)
            if (Object* o = Resolve(d.handle)) DestroyNow(*o);
    }
}

void World::RegisterScene(std::string name, std::function<void(World&)> builder) {
    sceneBuilders[std::move(name)] = std::move(builder);
}

void World::LoadScene(std::string_view name) {
    auto it = sceneBuilders.find(name);
    if (it == sceneBuilders.end()) throw std::invalid_argument("no scene named '" + std::string(name) + "'");
    for (SceneObject* root : RootObjects())
        if (root->sceneId != kKeepAliveScene) DestroyNow(*root);
    activeScene = nextScene++;
    BeginBatch();
    try {
        it->second(*this);
    } catch (...) {
        EndBatch();
        throw;
    }
    EndBatch();
}

void World::KeepAlive(SceneObject& object) {
    SceneObject& root = object.transform->Root().Owner();
    std::vector<SceneObject*> tree;
    Subtree(root, tree, false);
    for (SceneObject* o : tree) o->sceneId = kKeepAliveScene;
}

void World::RegisterTemplate(std::string name, std::function<SceneObject&(World&)> builder) {
    templateBuilders[std::move(name)] = std::move(builder);
}

SceneObject* World::LoadTemplate(std::string_view name) {
    if (auto it = templates.find(name); it != templates.end())
        if (SceneObject* t = it->second.Get()) return t;
    auto it = templateBuilders.find(name);
    if (it == templateBuilders.end()) return nullptr;
    ++templateDepth;
    SceneObject* root = nullptr;
    try {
        root = &it->second(*this);
    } catch (...) {
        --templateDepth;
        throw;
    }
    --templateDepth;
    templates[std::string(name)] = Ref<SceneObject>(root);
    return root;
}

bool World::Findable(const Component& c) const {
    // Objects on their way out (a deferred destroy) are no longer found.
    if (c.destroyed || c.destroyPending || c.owner->isTemplate) return false;
    for (const Transform* t = &c.owner->GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->Owner();
        if (!o.activeSelf || o.destroyed || o.destroyPending) return false;
    }
    return true;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& o : objects)
        if (!o->destroyed && !o->isTemplate && o->tag == tag && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

SceneObject* World::FindByName(std::string_view name) const {
    for (const auto& o : objects)
        if (!o->destroyed && !o->isTemplate && o->Name() == name && o->ActiveInHierarchy()) return o.get();
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : objects)
        if (!o->destroyed && !o->isTemplate && !o->transform->parent) out.push_back(o.get());
    return out;
}

bool World::Ready(const Component& c) const {
    return !c.destroyed && c.firstFrameDone && c.enabled && c.owner->ActiveInHierarchy();
}

void World::MergeDispatch() {
    if (dispatchPending.empty()) return;
    for (Component* c : dispatchPending) {
        if (c->destroyed) continue;
        dispatch.insert(std::upper_bound(dispatch.begin(), dispatch.end(), c, &World::DispatchBefore), c);
    }
    dispatchPending.clear();
}

void World::RunFirstFrames() {
    // Components created by a first-frame call get theirs in the same pass.
    while (!firstFrameQueue.empty()) {
        std::vector<Ref<Component>> queue;
        queue.swap(firstFrameQueue);
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            c->firstFramePending = false;
            if (c->firstFrameDone || !c->IsActiveAndEnabled()) continue;
            c->firstFrameDone = true;
            Guard(*c, "first frame", [c] { c->OnFirstFrame(); });
        }
    }
}

void World::ReportError(Component& component, const char* step, const char* what) {
    Log::Error(std::string("Exception in ") + step + " of " + detail::Describe(component) + ": " + what);
}

void World::Frame(float dt) {
    ++clock.frameCount;
    clock.unscaledDeltaTime = dt;
    clock.deltaTime = dt * clock.timeScale;
    clock.gameTime += clock.deltaTime;
    routines.SetClock(clock.gameTime, clock.frameCount);

    for (size_t i = 0; i < systems.size(); ++i) systems[i]->ReadInput(*this);

    fixedAccumulator += clock.deltaTime;
    int steps = 0;
    while (fixedAccumulator + 1e-6 >= clock.fixedDeltaTime && clock.fixedDeltaTime > 0) {
        if (steps == clock.maxStepsPerFrame) {
            fixedAccumulator = 0;  // drop the rest of a long stall instead of spiralling
            break;
        }
        fixedAccumulator -= clock.fixedDeltaTime;
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inFixedStep = true;
        MergeDispatch();
        for (size_t i = 0; i < dispatch.size(); ++i) {
            Component* c = dispatch[i];
            if (Ready(*c)) Guard(*c, "physics step", [c] { c->OnPhysicsStep(); });
        }
        for (size_t i = 0; i < systems.size(); ++i) systems[i]->PhysicsStep(*this, clock.fixedDeltaTime);
        clock.inFixedStep = false;
        ++steps;
    }

    RunFirstFrames();

    MergeDispatch();
    for (size_t i = 0; i < dispatch.size(); ++i) {
        Component* c = dispatch[i];
        if (Ready(*c)) Guard(*c, "frame", [c] { c->OnFrame(); });
    }

    routines.ResumeDue(clock.gameTime, clock.frameCount);
    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Advance(*this, clock.deltaTime);
    MergeDispatch();
    for (size_t i = 0; i < dispatch.size(); ++i) {
        Component* c = dispatch[i];
        if (Ready(*c)) Guard(*c, "late frame", [c] { c->OnLateFrame(); });
    }

    for (size_t i = 0; i < systems.size(); ++i) systems[i]->Draw(*this);

    routines.ResumeEndOfFrame(clock.frameCount);
    ProcessDestroys();
    Compact();
}

void World::SetApplicationPaused(bool value) {
    paused = value;
    std::vector<Component*> list = components;
    for (Component* c : list)
        if (!c->destroyed && c->created && !c->owner->isTemplate)
            Guard(*c, "application pause", [c, value] { c->OnApplicationPause(value); });
}

void World::Quit() {
    if (quitNotified) return;
    quitNotified = true;
    quitRequested = true;
    std::vector<Component*> list = components;
    for (Component* c : list)
        if (!c->destroyed && c->created && !c->owner->isTemplate) Guard(*c, "quit", [c] { c->OnQuit(); });
}

}  // namespace engine
