/*
 * Keeps one live manager's map from id to pool and creates pools on demand. OnCreate claims the
 * instance and moves the authored pools into shared ownership; from then on the static calls reach
 * the map through Manager(). The GetPool overloads look a key up and fall through to CreatePool,
 * which checks the template, looks again and registers a new pool. Callers get raw pointers, valid
 * only while the pool has an owner, which DestroyPool may end.
 */
#include "core/pool/fast_pool_manager.hpp"

#include <stdexcept>

#include "engine/log/log.hpp"
#include "engine/scene/scene_object.hpp"

namespace Tallfern::Core::Runtime::Pool {

void FastPoolManager::OnCreate() {
    // A destroyed manager reads as null here, so a later one can take its place.
    if (Instance()) {
        // A second manager has no registry: its authored pools are dropped unmade.
        engine::Log::Error("You cannot have more than one instance of FastPoolManager in the scene!");
        predefinedPools.clear();
        return;
    }
    instance = engine::Ref<FastPoolManager>(this);
    curTransform = engine::Ref<engine::Transform>(GetTransform());
    pools.clear();
    for (FastPool& authored : predefinedPools) {
        // Shared ownership is what lets CoClearCache hold on to the pool while it waits.
        auto pool = std::make_shared<FastPool>(std::move(authored));
        // Init has to run before the duplicate check, because ID() is 0 until then.
        if (!pool->Init(curTransform.Get())) continue;
        if (pools.contains(pool->ID())) {
            engine::Log::Error(
                "FastPoolManager has a several pools with the same ID. Please make sure that all your pools "
                "have unique IDs");
            continue;
        }
        // std::move is only a cast here; the pointer leaves pool inside emplace, after ID() has
        // been read.
        pools.emplace(pool->ID(), std::move(pool));
    }
    predefinedPools.clear();
}

FastPoolManager& FastPoolManager::Manager() {
    FastPoolManager* manager = Instance();
    if (!manager) throw std::logic_error("no FastPoolManager exists");
    return *manager;
}

FastPool* FastPoolManager::Find(int key) {
    const auto& registered = Manager().pools;
    auto it = registered.find(key);
    return it == registered.end() ? nullptr : it->second.get();
}

// The key must be free: emplace keeps an existing entry, and raw would then point to a pool that
// is already gone. Both CreatePool overloads look the key up first.
FastPool* FastPoolManager::Register(int key, std::shared_ptr<FastPool> pool) {
    FastPool* raw = pool.get();
    pools.emplace(key, std::move(pool));
    return raw;
}

FastPool* FastPoolManager::CreatePool(engine::SceneObject* prefab, bool warmOnLoad, int preloadCount,
                                      int capacity) {
    if (!prefab || !prefab->IsAlive()) {
        engine::Log::Error("Creating pool with null object");
        return nullptr;
    }
    // Find throws when there is no manager, so no clone is made before that is known.
    if (FastPool* existing = Find(prefab->GetInstanceID())) return existing;
    FastPoolManager& manager = Manager();
    // The same instance id that Init takes from the template before the warm copy, so DestroyPool
    // can later erase the entry by ID().
    return manager.Register(
        prefab->GetInstanceID(),
        std::make_shared<FastPool>(prefab, manager.curTransform.Get(), warmOnLoad, preloadCount, capacity));
}

FastPool* FastPoolManager::CreatePool(int id, engine::SceneObject* prefab, bool warmOnLoad, int preloadCount,
                                      int capacity) {
    if (!prefab || !prefab->IsAlive()) {
        engine::Log::Error("Creating pool with null object");
        return nullptr;
    }
    if (FastPool* existing = Find(id)) return existing;
    FastPoolManager& manager = Manager();
    return manager.Register(id, std::make_shared<FastPool>(id, prefab, manager.curTransform.Get(), warmOnLoad,
                                                           preloadCount, capacity));
}

FastPool* FastPoolManager::GetPool(engine::SceneObject* prefab, bool createIfNotExists) {
    // Five objects are preloaded if the pool has to be made; an existing pool is not topped up.
    return GetPool(prefab, 5, createIfNotExists);
}

FastPool* FastPoolManager::GetPool(engine::SceneObject* prefab, int preloadCount,
                                   bool /*createIfNotExists*/) {
    if (!prefab || !prefab->IsAlive()) {
        engine::Log::Error("Trying to get pool for null object");
        return nullptr;
    }
    if (FastPool* existing = Find(prefab->GetInstanceID())) return existing;
    return CreatePool(prefab, true, preloadCount, 0);
}

FastPool* FastPoolManager::GetPool(int id, engine::SceneObject* prefab, bool /*createIfNotExists*/) {
    // Looked up before prefab is examined, so a known id succeeds even with a null prefab;
    // CreatePool rejects one only when a pool must be made.
    if (FastPool* existing = Find(id)) return existing;
    return CreatePool(id, prefab, true, 0, 0);
}

FastPool* FastPoolManager::GetPool(engine::Component* component, bool createIfNotExists) {
    if (!component || !component->IsAlive()) {
        engine::Log::Error("Trying to get pool for null object");
        return nullptr;
    }
    // Keyed by the owning object, so components of one object share a pool. The 0 preloads
    // nothing.
    return GetPool(&component->Owner(), 0, createIfNotExists);
}

void FastPoolManager::CreatPoolIfNotExisted(engine::SceneObject* prefab, bool /*warmOnLoad*/,
                                            int preloadCount, int capacity) {
    // A null or dead prefab is passed over silently, whereas CreatePool would log an error.
    if (!prefab || !prefab->IsAlive() || Find(prefab->GetInstanceID())) return;
    CreatePool(prefab, true, preloadCount, capacity);
}

void FastPoolManager::DestroyPool(FastPool& pool) {
    pool.ClearCache();
    // Read before the erase, which may free the pool; the caller's reference must not be used
    // afterwards.
    const int key = pool.ID();
    Manager().pools.erase(key);
}

engine::Routine FastPoolManager::CoDestroyPoolSlowly() {
    // A snapshot: pools created or dropped meanwhile do not disturb the walk.
    std::vector<std::shared_ptr<FastPool>> order;
    order.reserve(pools.size());
    for (const auto& [key, pool] : pools) order.push_back(pool);
    // Each pool finishes before the next starts: pools with 3 and 2 parked objects go through five
    // end-of-frame waits, and an empty pool adds none. Pools registered after the snapshot are not
    // cleared.
    for (const std::shared_ptr<FastPool>& pool : order) co_await pool->CoClearCache();
}

}  // namespace Tallfern::Core::Runtime::Pool
