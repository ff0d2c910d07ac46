#include "engine/scene/world.hpp"

#include <algorithm>

namespace engine {
namespace {

// Live worlds by id (slot 0 stays empty, so an empty handle finds none), and in creation order.
std::vector<World*>& WorldsById() {
    static std::vector<World*> worlds{nullptr};
    return worlds;
}
std::vector<World*> liveWorlds;
// The world whose frame is running, innermost first.
std::vector<World*> framing;

}  // namespace

namespace detail {

Object* ResolveHandle(Handle h) {
    const std::vector<World*>& worlds = WorldsById();
    World* world = h.world < worlds.size() ? worlds[h.world] : nullptr;
    return world ? world->Resolve(h) : nullptr;
}

}  // namespace detail

World::World() {
    std::vector<World*>& worlds = WorldsById();
    auto free = std::find(worlds.begin() + 1, worlds.end(), nullptr);
    id = static_cast<uint32_t>(free - worlds.begin());
    if (free == worlds.end()) {
        worlds.push_back(this);
    } else {
        *free = this;
    }
    liveWorlds.push_back(this);
    slots.push_back({});  // slot 0 is never used, so an empty handle never resolves
    MakeCurrent();
}

World::~World() {
    // Routines may hold handles and refer to components: end them first.
    routines.Clear();
    systems.clear();
    objects.clear();
    componentGraveyard.clear();
    for (auto& [source, copies] : parked)
        for (Parked& storage : copies) Free(storage);
    WorldsById()[id] = nullptr;
    std::erase(liveWorlds, this);
    std::erase(framing, this);
    MakeCurrent();
}

World& World::Current() {
    World* world = CurrentOrNull();
    if (!world) throw std::logic_error("no World exists");
    return *world;
}

World* World::CurrentOrNull() {
    if (!framing.empty()) return framing.back();
    return liveWorlds.empty() ? nullptr : liveWorlds.back();
}

void World::EnterFrame() {
    framing.push_back(this);
    MakeCurrent();
}

void World::LeaveFrame() {
    if (auto it = std::find(framing.rbegin(), framing.rend(), this); it != framing.rend())
        framing.erase(std::next(it).base());
    MakeCurrent();
}

void World::MakeCurrent() {
    World* world = CurrentOrNull();
    Time::SetClock(world ? &world->clock : nullptr);
    RoutineScheduler::SetCurrent(world ? &world->routines : nullptr);
}

}  // namespace engine
