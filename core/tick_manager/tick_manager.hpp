#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "core/singleton/singleton.hpp"
#include "core/tick_manager/i_tickable.hpp"

namespace Tallfern::Core::Runtime::TickManager {

// One per-frame call for many objects: every registered tickable is called with the frame's game
// time, group by group in the order the groups were first created, members in the order they were
// added. Runs ahead of ordinary components, so those enabled with the scene find it registered.
// A tickable that throws is logged as an error naming it; the others are still called.
class TickManager : public Singleton::Singleton<TickManager> {
  public:
    static constexpr Runtime::Singleton::SingletonAttribute singletonAttribute{"UpdateManager", true};

    TickManager() = default;
    // A copy starts with no members: the pointers belong to the original's registrations.
    TickManager(const TickManager& other) : Singleton(other) {}

    int ExecutionOrder() const override { return -4997; }
    void Init() override;
    void OnFrame() override;

    // No duplicate check: an object added twice is called twice a frame.
    void AddTickable(ITickable& tickable);
    // Takes out the first occurrence. The object's group must exist (std::out_of_range otherwise).
    // Groups stay, even empty, and later members are not told their new positions.
    void RemoveTickable(ITickable& tickable);

    const std::unordered_map<int32_t, std::vector<ITickable*>>& TickableDict() const { return tickableDict; }
    // Kept for callers that list tickables themselves; the manager never touches it.
    const std::vector<ITickable*>& TickableList() const { return tickableList; }

  private:
    std::unordered_map<int32_t, std::vector<ITickable*>> tickableDict;
    std::vector<ITickable*> tickableList;
    // Group ids in creation order: this, not the id values, orders the dispatch.
    std::vector<int32_t> keyList;
    // Bumped by every addition and removal, so the dispatch knows when to look at a list again.
    uint64_t changes = 0;
};

}  // namespace Tallfern::Core::Runtime::TickManager
