/*
 * Keeps the world's systems sorted by place and also reachable by a type number, which a
 * process-wide counter hands out.
 */
#include <algorithm>
#include <atomic>

#include "engine/scene/world.hpp"

namespace engine {

size_t detail::NextClassIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

void World::InsertSystem(SystemPlace place, size_t typeIndex, std::unique_ptr<WorldSystem> system) {
    if (systemsByType.size() <= typeIndex) systemsByType.resize(typeIndex + 1, nullptr);
    // The first system of a type keeps the slot; a later one still joins the ordered list.
    if (!systemsByType[typeIndex]) systemsByType[typeIndex] = system.get();
    // upper_bound lands after equal places, so systems sharing a place stay in insertion order.
    auto at = std::upper_bound(systems.begin(), systems.end(), place,
                               [](SystemPlace p, const PlacedSystem& s) { return p < s.place; });
    systems.insert(at, {place, std::move(system)});
}

size_t World::IndexOfSystem(const WorldSystem& system) const {
    auto it = std::find_if(systems.begin(), systems.end(),
                           [&system](const PlacedSystem& s) { return s.system.get() == &system; });
    // Equals systems.size() when the system is not in the list.
    return static_cast<size_t>(it - systems.begin());
}

}  // namespace engine
