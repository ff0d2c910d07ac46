#pragma once

#include <map>
#include <memory>
#include <vector>

#include "core/pool/fast_pool.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/ref.hpp"

namespace Tallfern::Core::Runtime::Pool {

// The scene's registry of pools by id: pools made from a template without an id are keyed by the
// template's instance id, pools made with an id by that id. The static operations work on
// Instance() and throw std::logic_error when there is none.
class FastPoolManager : public engine::Component {
  public:
    FastPoolManager() = default;
    // A copy has the authored pools only; it registers them when it is created.
    FastPoolManager(const FastPoolManager& other)
        : Component(other), predefinedPools(other.predefinedPools) {}

    // Empty until a manager is created; a destroyed manager reads as empty.
    static FastPoolManager* Instance() { return instance.Get(); }

    void OnCreate() override;

    const std::map<int, std::shared_ptr<FastPool>>& Pools() const { return pools; }

    // An existing pool for the key is returned as it is, whatever the other arguments say.
    static FastPool* CreatePool(engine::SceneObject* prefab, bool warmOnLoad, int preloadCount, int capacity);
    static FastPool* CreatePool(int id, engine::SceneObject* prefab, bool warmOnLoad, int preloadCount,
                                int capacity);
    template <class T>
    static FastPool* CreatePoolC(T* component, bool warmOnLoad, int preloadCount, int capacity) {
        if (!component || !component->IsAlive()) return nullptr;
        return CreatePool(&component->Owner(), warmOnLoad, preloadCount, capacity);
    }

    // A missing pool is always created, whatever createIfNotExists says.
    static FastPool* GetPool(engine::SceneObject* prefab, bool createIfNotExists);
    static FastPool* GetPool(engine::SceneObject* prefab, int preloadCount, bool createIfNotExists);
    static FastPool* GetPool(int id, engine::SceneObject* prefab, bool createIfNotExists);
    static FastPool* GetPool(engine::Component* component, bool createIfNotExists);

    // Always warm when created: warmOnLoad is not consulted.
    static void CreatPoolIfNotExisted(engine::SceneObject* prefab, bool warmOnLoad, int preloadCount,
                                      int capacity);
    static void DestroyPool(FastPool& pool);

    // Clears every registered pool slowly, one after the other; the pools stay registered.
    engine::Routine CoDestroyPoolSlowly();

    // Registered, in list order, when the manager is created; emptied afterwards.
    std::vector<FastPool> predefinedPools;

  private:
    static FastPoolManager& Manager();
    static FastPool* Find(int key);
    FastPool* Register(int key, std::shared_ptr<FastPool> pool);

    static inline engine::Ref<FastPoolManager> instance;
    std::map<int, std::shared_ptr<FastPool>> pools;
    engine::Ref<engine::Transform> curTransform;
};

}  // namespace Tallfern::Core::Runtime::Pool
