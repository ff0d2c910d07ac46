/*
 * Takes objects and components from creation through enabling and disabling to destruction. A new
 * component is registered, then goes through RunCreation at once or, inside a batch, when the
 * outermost EndBatch runs. Destroy only queues; ProcessDestroys and DestroyNow do the teardown,
 * which calls the handlers and sets the destroyed flags. Memory is released later, in Compact, so
 * lists and loops that hold raw pointers can still read those flags. Compact also parks the memory
 * of destroyed reusable copies for InstantiateReusing.
 */
#include <algorithm>

#include "engine/log/trace.hpp"
#include "engine/scene/world.hpp"

namespace engine {

// The object has no transform yet, and the rest of the world reads that pointer unchecked, so the
// caller must add one.
SceneObject& World::NewObject(std::string name) {
    objects.push_back(std::unique_ptr<SceneObject>(new SceneObject(*this)));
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
        // A child of a template is a template as well, even when created outside any template
        // scope.
        obj.isTemplate = obj.isTemplate || parent->Owner().isTemplate;
    }
    return obj;
}

// Fixes both sort keys of DispatchBefore. ExecutionOrder is read once, here, so the lists stay
// sorted whatever it would return later.
void World::Register(SceneObject& owner, Component& component) {
    component.owner = &owner;
    component.order = component.ExecutionOrder();
    component.creationOrder = nextCreationOrder++;
    components.push_back(&component);
    // Offers the next free position, which is kept only if the class is new: with three classes
    // known, a fourth gets position 3 and an empty list, while a known class keeps its own.
    auto [entry, added] = concreteIndex.try_emplace(typeid(component), byConcrete.size());
    if (added) byConcrete.emplace_back();
    byConcrete[entry->second].push_back(&component);
}

// The handle and the registration come before creation, so OnCreate runs on a component the world
// already knows. In a template it stops at registration.
void SceneObject::Attach(std::unique_ptr<Component> component) {
    if (destroyed) throw std::logic_error("cannot add a component to '" + Name() + "' while it is destroyed");
    Component& c = *component;
    c.handle = world->AllocateSlot(&c);
    components.push_back(std::move(component));
    world->Register(*this, c);
    if (isTemplate) return;
    if (world->batchDepth > 0) {
        world->batch.push_back(&c);
    } else {
        Component* const one[] = {&c};
        world->RunCreation(one);
    }
}

void World::EndBatch() {
    // Only the outermost batch runs creation; an Instantiate nested in another takes the depth
    // from 2 to 1 and leaves its components to the outer one.
    if (--batchDepth > 0) return;
    std::vector<Component*> list = componentLists.Take();
    // Emptied before any handler runs, so a handler that instantiates fills a new batch and not
    // the list being walked.
    list.swap(batch);
    // Listed in creation order, so this keeps it among equals (and needs no buffer, as a stable sort would).
    std::sort(list.begin(), list.end(), &World::DispatchBefore);
    RunCreation(list);
    componentLists.Give(std::move(list));
}

// Components on inactive objects are skipped and stay uncreated; OnActiveChanged brings them back
// here when the object becomes active. A disabled component on an active object still gets
// OnCreate, but not OnEnabled.
void World::RunCreation(std::span<Component* const> list) {
    for (Component* c : list) {
        if (!c->IsAlive() || c->owner->isTemplate || !c->owner->ActiveInHierarchy()) continue;
        if (!c->created) {
            // Set before the handler, which may activate objects and so come back here for the
            // same component.
            c->created = true;
            dispatchPending.push_back(c);
            Guard(*c, "creation", [c] { c->OnCreate(); });
        }
        // Tested afresh, since OnCreate may have destroyed or disabled the component, deactivated
        // its object, or already led to the enable call.
        if (c->IsAlive() && c->enabled && !c->enabledNotified && c->owner->ActiveInHierarchy())
            NotifyEnabled(*c);
    }
}

void World::NotifyEnabled(Component& c) {
    // Set before OnEnabled, so that if the handler disables its own component,
    // OnComponentEnabledChanged sees a call to undo and sends OnDisabled.
    c.enabledNotified = true;
    if (!c.firstFrameDone && !c.firstFramePending) {
        c.firstFramePending = true;
        firstFrameQueue.emplace_back(&c);
    }
    Guard(c, "enable", [&c] { c.OnEnabled(); });
}

// Deactivating the object or destroying the component stops its routines; merely disabling the
// component leaves them running.
void World::NotifyDisabled(Component& c, bool objectDeactivated) {
    c.enabledNotified = false;
    if (objectDeactivated) c.StopAllRoutines();
    Guard(c, "disable", [&c] { c.OnDisabled(); });
}

void World::OnComponentEnabledChanged(Component& c) {
    if (c.owner->isTemplate || !c.owner->ActiveInHierarchy()) return;
    // Also reached by a component still waiting in a batch. It is created early, and EndBatch
    // later passes over it because created is set.
    if (!c.created) {
        Component* const one[] = {&c};
        RunCreation(one);
    } else if (c.enabled && !c.enabledNotified) {
        NotifyEnabled(c);
    } else if (!c.enabled && c.enabledNotified) {
        NotifyDisabled(c, false);
    }
}

// Lists a parent before its children, root first; Fits and CopyTree depend on that order. With
// activeOnly, an inactive object hides its whole branch.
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
    // One set of lists for each nesting level: a handler at depth 0 that toggles another object
    // works in the lists of depth 1 and leaves those being walked alone.
    if (activationLists.size() <= activationDepth) activationLists.emplace_back();
    ActivationLists& lists = activationLists[activationDepth];
    ++activationDepth;
    struct Leave {
        size_t& depth;
        ~Leave() { --depth; }
    } leave{activationDepth};
    // The object itself changed; below it only children that are active themselves follow.
    std::vector<SceneObject*>& tree = lists.tree;
    tree.assign(1, &object);
    for (Transform* child : object.transform->Children()) Subtree(child->Owner(), tree, true);
    std::vector<Component*>& list = lists.components;
    list.clear();
    if (nowActive) {
        // Transforms are left out, as they are marked created when made and get no handler calls
        // here.
        for (SceneObject* o : tree)
            for (auto& c : o->components)
                if (c.get() != o->transform) list.push_back(c.get());
        RunCreation(list);
    } else {
        // A handler may add or destroy components meanwhile: walk the ones there are now.
        for (SceneObject* o : tree)
            for (auto& c : o->components) list.push_back(c.get());
        for (Component* c : list)
            if (c->enabledNotified && c->IsAlive()) NotifyDisabled(*c, true);
    }
}

void World::Destroy(Object& object, float delaySeconds) {
    if (!object.IsAlive()) return;
    if (delaySeconds > 0) {
        // Due in game time, so pausing or a time scale of 0 holds it back: a delay of 2 asked for
        // at 10 falls due at 12.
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
        // A transform cannot go alone; destroying it destroys its object.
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
    c.EndRoutinesAndJobs();
    if (c.created && !c.owner->isTemplate) Guard(c, "destroy", [&c] { c.OnDestroyed(); });
    // Given up only after the handlers have run.
    FreeSlot(c.handle);
    c.destroyed = true;
    auto& list = c.owner->components;
    // Looked up now and not earlier, because the handlers may have changed the list.
    auto it = std::find_if(list.begin(), list.end(), [&c](const auto& p) { return p.get() == &c; });
    if (it != list.end()) {
        // Kept allocated until Compact, since the dispatch lists and perhaps a loop now running
        // still point at it.
        componentGraveyard.push_back(std::move(*it));
        list.erase(it);
    }
    needsCompaction = true;
}

// Works in passes over the whole tree: mark, disable, call OnDestroyed, then free the slots. Thus
// by the time the first OnDestroyed runs, the disable calls for the tree are done, and its
// components all still exist.
void World::DestroyObjectNow(SceneObject& object) {
    if (Trace::Enabled() && !object.isTemplate) Trace::Emit("destroy", {{"obj", object.Name()}});
    std::vector<SceneObject*> tree = objectLists.Take();
    Subtree(object, tree, false);
    // From here nothing in the tree takes new components or children, and no component of it is
    // destroyed on its own, so the lists below stay as they are while handlers run.
    std::vector<Component*> all = componentLists.Take();
    for (SceneObject* o : tree) {
        o->destroyed = true;
        for (auto& c : o->components) all.push_back(c.get());
    }
    for (Component* c : all)
        if (c->enabledNotified && !c->destroyed) NotifyDisabled(*c, true);
    for (Component* c : all) {
        if (c->destroyed) continue;
        c->EndRoutinesAndJobs();
        if (c->created && c != c->owner->transform && !c->owner->isTemplate)
            Guard(*c, "destroy", [c] { c->OnDestroyed(); });
    }
    for (Component* c : all) {
        FreeSlot(c->handle);
        c->destroyed = true;
    }
    for (SceneObject* o : tree) FreeSlot(o->handle);
    objectLists.Give(std::move(tree));
    componentLists.Give(std::move(all));
    // Only the root is cut loose; links inside the tree stay for the walk in ParkDestroyedCopies,
    // which also takes a missing parent as the sign of a copy destroyed by itself.
    if (object.transform->parent) {
        object.transform->DetachFromParent();
        object.RefreshActive();
    }
    needsCompaction = true;
}

// Objects merely queued by Destroy still count.
int World::ObjectCount() const {
    return static_cast<int>(std::count_if(objects.begin(), objects.end(),
                                          [](const auto& o) { return !o->destroyed && !o->isTemplate; }));
}

void World::Compact() {
    if (!needsCompaction) return;
    needsCompaction = false;
    auto dead = [](const Component* c) { return c->destroyed; };
    // The test reads each component, so every list must be swept before the graveyard and the
    // destroyed objects release their memory.
    std::erase_if(components, dead);
    for (auto& list : byConcrete) std::erase_if(list, dead);
    std::erase_if(dispatch, dead);
    std::erase_if(physicsStepDispatch, dead);
    std::erase_if(frameDispatch, dead);
    std::erase_if(lateFrameDispatch, dead);
    std::erase_if(dispatchPending, dead);
    std::erase_if(batch, dead);
    componentGraveyard.clear();
    std::vector<SceneObject*> kept = objectLists.Take();
    // Fills kept with the objects whose memory is parked, sorted by address for the binary search
    // below.
    ParkDestroyedCopies(kept);
    std::erase_if(objects, [&kept](std::unique_ptr<SceneObject>& o) {
        if (!o->destroyed) return false;
        if (std::binary_search(kept.begin(), kept.end(), o.get())) o.release();  // parked owns it
        return true;
    });
    objectLists.Give(std::move(kept));
}

// Turns each destroyed reusable copy into a record of bare memory, filed under its source. The
// source must still exist and have the same shape.
void World::ParkDestroyedCopies(std::vector<SceneObject*>& parkedObjects) {
    // A copy destroyed with the tree it was put under goes with that tree.
    std::vector<SceneObject*> roots = objectLists.Take();
    for (auto& o : objects)
        if (o->destroyed && o->reuseSource.serial != 0 && !o->transform->parent) roots.push_back(o.get());
    for (SceneObject* root : roots) {
        Parked storage;
        if (!spareParked.empty()) {
            storage = std::move(spareParked.back());
            spareParked.pop_back();
        }
        Subtree(*root, storage.objects, false);
        for (SceneObject* o : storage.objects) {
            storage.shape.push_back(o->components.size());
            storage.shape.push_back(o->transform->children.size());
            for (auto& c : o->components) storage.classes.emplace_back(typeid(*c));
        }
        // A copy changed in shape (a component or a child added or taken away) is let go at once.
        auto* source = dynamic_cast<SceneObject*>(Resolve(root->reuseSource));
        std::vector<SceneObject*> sourceTree = objectLists.Take();
        if (source) Subtree(*source, sourceTree, false);
        const bool fits = source && Fits(storage, sourceTree);
        objectLists.Give(std::move(sourceTree));
        if (!fits) {
            // Forgets the pointers without freeing them: the objects are still owned by the world,
            // and Compact deletes them as they are not in the kept list.
            storage.Clear();
            spareParked.push_back(std::move(storage));
            continue;
        }
        for (SceneObject* o : storage.objects) {
            // The copy's transform starts with no children: only the list's memory is kept.
            storage.childLists.push_back(std::move(o->transform->children));
            storage.childLists.back().clear();
            // In list order, as the object's own end would take them.
            for (auto& c : o->components) {
                // Gives the start of the most derived object, which is the address that was
                // allocated even if Component is not its first base. It has to be asked before the
                // destructor runs.
                void* memory = dynamic_cast<void*>(c.get());
                c.release()->~Component();
                storage.storage.push_back(memory);
            }
            o->components.clear();
        }
        parkedObjects.insert(parkedObjects.end(), storage.objects.begin(), storage.objects.end());
        parked[root->reuseSource.serial].push_back(std::move(storage));
    }
    objectLists.Give(std::move(roots));
    std::sort(parkedObjects.begin(), parkedObjects.end());
}

void World::ProcessDestroys() {
    std::vector<Ref<Object>> now = destroyLists.Take();
    // What handlers queue with Destroy during this pass lands in the fresh list and waits for the
    // next call.
    now.swap(pendingDestroy);
    for (auto& ref : now)
        if (Object* o = ref.Get()) DestroyNow(*o);
    if (!delayedDestroy.empty()) {
        now.clear();
        // Due entries are collected first and destroyed afterwards, because a handler may add a
        // delayed destroy while this list would be walked. The tolerance absorbs rounding: due at
        // 12, an object goes at 11.999995.
        std::erase_if(delayedDestroy, [&](const DelayedDestroy& d) {
            if (d.due > clock.gameTime + 1e-5) return false;
            now.emplace_back(Resolve(d.handle));
            return true;
        });
        for (auto& ref : now)
            if (Object* o = ref.Get()) DestroyNow(*o);
    }
    destroyLists.Give(std::move(now));
}

}  // namespace engine
