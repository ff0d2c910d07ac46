#include "core/tick_manager/tick_manager.hpp"

#include <algorithm>

#include "core/utils/guarded_call.hpp"
#include "engine/time/time.hpp"

namespace Tallfern::Core::Runtime::TickManager {
namespace {

// Room reserved up front so that registering in normal use never grows storage.
constexpr size_t kGroupRoom = 1000;
constexpr size_t kMemberRoom = 500;

}  // namespace

void TickManager::Init() {
    keyList.reserve(kGroupRoom);
    tickableDict.reserve(kGroupRoom);
    tickableList.reserve(kGroupRoom);
}

void TickManager::AddTickable(ITickable& tickable) {
    const int32_t key = tickable.GetId();
    auto [it, created] = tickableDict.try_emplace(key);
    std::vector<ITickable*>& list = it->second;
    if (created) {
        list.reserve(kMemberRoom);
        keyList.push_back(key);
    }
    list.push_back(&tickable);
    ++changes;
    tickable.SetListIndex(static_cast<int>(list.size()) - 1);
}

void TickManager::RemoveTickable(ITickable& tickable) {
    std::vector<ITickable*>& list = tickableDict.at(tickable.GetId());
    if (auto it = std::find(list.begin(), list.end(), &tickable); it != list.end()) {
        list.erase(it);
        ++changes;
    }
}

void TickManager::OnFrame() {
    const float dt = engine::Time::DeltaTime();
    // Members added to a group not yet passed are called this frame, and a removal shifts the later
    // members of its list by one place: after a change the walk goes on from the same index in the
    // list as it now is. Between changes it keeps the list's storage and count at hand. A member that
    // throws is logged in its own name and the others still run.
    for (size_t i = 0; i < keyList.size(); ++i) {
        const std::vector<ITickable*>& list = tickableDict.find(keyList[i])->second;
        ITickable* const* members = list.data();
        size_t count = list.size();
        uint64_t seen = changes;
        for (size_t j = 0; j < count; ++j) {
            ITickable& member = *members[j];
            Utils::GuardedCall(member, "tickable update", [&member, dt] { member.OnTickableUpdated(dt); });
            if (changes != seen) [[unlikely]] {
                members = list.data();
                count = list.size();
                seen = changes;
            }
        }
    }
}

}  // namespace Tallfern::Core::Runtime::TickManager
