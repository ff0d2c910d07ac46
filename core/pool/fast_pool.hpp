#pragma once

#include <memory>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/routine/routine.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/scene_object.hpp"

namespace Tallfern::Core::Runtime::Pool {

// How a pool tells an object it has just parked.
enum class PoolItemNotificationType : int {
    None = 0,
    // OnFastDestroy on every IFastPoolItem component of the object.
    Interface = 1,
    // The message "OnFastDestroy" by name (engine/scene/messages.hpp).
    SendMessage = 2,
    // Nothing on release.
    BroadcastMessage = 3,
};

// Parks released copies of one template, deactivated, instead of destroying them, up to Capacity.
// Only the release side exists: parked objects leave the pool when it is cleared, destroyed.
class FastPool : public std::enable_shared_from_this<FastPool> {
  public:
    // An authored pool, initialised later by the manager that lists it.
    explicit FastPool(engine::SceneObject* prefab);
    FastPool(int id, engine::SceneObject* prefab);
    // Initialises at once.
    FastPool(engine::SceneObject* prefab, engine::Transform* rootTransform, bool warmOnLoad, int preloadCount,
             int capacity);
    FastPool(int id, engine::SceneObject* prefab, engine::Transform* rootTransform, bool warmOnLoad,
             int preloadCount, int capacity);

    bool Init(engine::Transform* rootTransform);
    // Parks the object, or destroys it when the cache is full; an object parked twice is held twice.
    void FastDestroy(engine::SceneObject* sceneObject);
    void ClearCache();
    // Destroys one parked object at the end of each frame until none is left.
    engine::Routine CoClearCache();

    int ID() const { return id; }
    bool IsValid() const { return isValid; }
    // Objects released into the cache since it was last cleared.
    int CachedSinceClear() const { return cached_internal; }

    // 0: no limit.
    int Capacity = 0;
    int PreloadCount = 0;
    PoolItemNotificationType NotificationType = PoolItemNotificationType::None;
    // Init replaces the template by an inactive copy of its own, so later edits to the template
    // do not reach the copies.
    bool WarmOnLoad = true;
    bool ParentOnCache = false;

  private:
    engine::SceneObject& MakeClone(engine::Vector3 position, engine::Quaternion rotation,
                                   engine::Transform* parent);
    void Notify(engine::SceneObject& sceneObject);

    int id = 0;
    bool isValid = false;
    engine::Ref<engine::SceneObject> sourcePrefab;
    bool useCustomID = false;
    int customID = -1;
    int cached_internal = 0;
    std::vector<engine::Ref<engine::SceneObject>> cache;  // a stack: last released on top
    engine::Ref<engine::Transform> parentTransform;
    engine::WaitForEndOfFrame waitEndFrame;
};

}  // namespace Tallfern::Core::Runtime::Pool
