/*
 * Clones a template and keeps released objects on a stack, deactivated, until a clear destroys
 * them. Init settles the id, optionally swaps the template for a warm copy, then fills the stack
 * by sending new clones through FastDestroy, the same path that released objects take. The stack
 * holds Refs rather than owning pointers, so an object destroyed elsewhere leaves an entry that
 * both clearing methods skip. ClearCache empties the stack in one go, while CoClearCache spreads
 * the work over frames and tolerates changes between them.
 */
#include "core/pool/fast_pool.hpp"

#include <algorithm>
#include <string>

#include "core/pool/i_fast_pool_item.hpp"
#include "engine/log/log.hpp"
#include "engine/scene/messages.hpp"
#include "engine/scene/world.hpp"

namespace Tallfern::Core::Runtime::Pool {

// Stores the template only: the id stays 0 and the pool invalid until Init runs.
FastPool::FastPool(engine::SceneObject* prefab) : sourcePrefab(prefab) {}

FastPool::FastPool(int id, engine::SceneObject* prefab)
    : sourcePrefab(prefab), useCustomID(true), customID(id) {}

FastPool::FastPool(engine::SceneObject* prefab, engine::Transform* rootTransform, bool warmOnLoad,
                   int preloadCount, int capacity)
    : Capacity(capacity), PreloadCount(preloadCount), WarmOnLoad(warmOnLoad), sourcePrefab(prefab) {
    // The result is dropped here; IsValid() tells afterwards whether the template was usable.
    Init(rootTransform);
}

FastPool::FastPool(int id, engine::SceneObject* prefab, engine::Transform* rootTransform, bool warmOnLoad,
                   int preloadCount, int capacity)
    : Capacity(capacity),
      PreloadCount(preloadCount),
      WarmOnLoad(warmOnLoad),
      sourcePrefab(prefab),
      useCustomID(true),
      customID(id) {
    Init(rootTransform);
}

bool FastPool::Init(engine::Transform* rootTransform) {
    if (!sourcePrefab) {
        engine::Log::Error("Creating pool with null prefab!");
        isValid = false;
        return false;
    }
    cached_internal = 0;
    cache.clear();
    // A negative count is raised to 0, since converted to size_t it would become a huge
    // reservation. The preload loop below simply does not run for it.
    cache.reserve(static_cast<size_t>(std::max(PreloadCount, 0)));
    parentTransform = engine::Ref<engine::Transform>(rootTransform);
    // The id is the given template's, taken before a warm copy replaces it.
    id = useCustomID ? customID : sourcePrefab->GetInstanceID();
    if (WarmOnLoad) {
        engine::SceneObject& source = MakeClone(engine::Vector3(0), engine::math::Identity(), rootTransform);
        // Replaced before the preload loop, so preloaded clones are copied from the warm source
        // and not from the given template.
        sourcePrefab = engine::Ref<engine::SceneObject>(source);
        source.SetName(source.Name() + "_SceneSource");
        source.SetActive(false);
    }
    // Capacity applies here too: with PreloadCount 5 and Capacity 2, two clones are parked and the
    // other three are destroyed as soon as they are made.
    for (int i = 0; i < PreloadCount; ++i)
        FastDestroy(&MakeClone(engine::Vector3(0), engine::math::Identity(), nullptr));
    isValid = true;
    return true;
}

// Copies whatever sourcePrefab holds at the time, so the template must still be alive.
engine::SceneObject& FastPool::MakeClone(engine::Vector3 position, engine::Quaternion rotation,
                                         engine::Transform* parent) {
    engine::SceneObject& copy = engine::World::Current().Instantiate(*sourcePrefab, position, rotation);
    copy.GetTransform().SetParent(parent, false);
    return copy;
}

void FastPool::FastDestroy(engine::SceneObject* sceneObject) {
    if (!sceneObject || !sceneObject->IsAlive()) {
        engine::Log::Warning("Attempt to destroy a null object");
        return;
    }
    // An object turned away here is neither counted nor notified.
    if (Capacity > 0 && static_cast<int>(cache.size()) >= Capacity) {
        engine::World::Current().Destroy(*sceneObject);
        return;
    }
    cache.emplace_back(sceneObject);
    ++cached_internal;
    if (ParentOnCache) sceneObject->GetTransform().SetParent(parentTransform.Get(), false);
    Notify(*sceneObject);
    sceneObject->SetActive(false);
}

void FastPool::Notify(engine::SceneObject& sceneObject) {
    switch (NotificationType) {
        case PoolItemNotificationType::Interface: {
            // Collected before any call, so a handler that adds or removes components does not
            // disturb the loop over Components().
            std::vector<engine::Component*> items;
            for (const auto& c : sceneObject.Components())
                if (dynamic_cast<IFastPoolItem*>(c.get())) items.push_back(c.get());
            engine::World& world = engine::World::Current();
            // One item's answer may destroy another.
            for (engine::Component* c : items)
                if (c->IsAlive())
                    world.Guard(*c, "OnFastDestroy",
                                [c] { dynamic_cast<IFastPoolItem&>(*c).OnFastDestroy(); });
            break;
        }
        case PoolItemNotificationType::SendMessage:
            engine::SendMessage(sceneObject, "OnFastDestroy");
            break;
        case PoolItemNotificationType::None:
        case PoolItemNotificationType::BroadcastMessage:
            break;
    }
}

void FastPool::ClearCache() {
    engine::World& world = engine::World::Current();
    while (!cache.empty()) {
        engine::Ref<engine::SceneObject> parked = cache.back();
        // Popped before the destruction, so code that runs during it finds a stack without this
        // object.
        cache.pop_back();
        if (engine::SceneObject* o = parked.Get()) world.DestroyNow(*o);
    }
    cached_internal = 0;
}

// The pool is kept alive only if a shared_ptr owns it; for any other pool keepAlive is empty and
// the caller must make it outlast the routine.
engine::Routine FastPool::CoClearCache() {
    // A manager that drops the pool meanwhile must not free it under the routine.
    const std::shared_ptr<FastPool> keepAlive = weak_from_this().lock();
    while (!cache.empty()) {
        co_await waitEndFrame;
        // ClearCache may have emptied it during the wait.
        if (cache.empty()) break;
        // An object released during the wait lies on top and goes first, which also lengthens the
        // loop by one frame.
        engine::Ref<engine::SceneObject> parked = cache.back();
        cache.pop_back();
        if (engine::SceneObject* o = parked.Get()) engine::World::Current().Destroy(*o);
    }
    cached_internal = 0;
}

}  // namespace Tallfern::Core::Runtime::Pool
