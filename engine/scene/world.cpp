#include "engine/scene/world.hpp"

namespace engine {
namespace {

World* currentWorld = nullptr;

}  // namespace

namespace detail {

Object* ResolveHandle(Handle h) {
    return currentWorld ? currentWorld->Resolve(h) : nullptr;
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

}  // namespace engine
