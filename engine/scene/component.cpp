/*
 * Connects a component to its world: enabled changes are reported there, and its routines run on
 * that world's scheduler with the component's address as owner. Ids of routines started here are
 * kept in `routines`, while jobs are found again only by owner, which is why teardown ends the two
 * in different ways.
 */
#include "engine/scene/component.hpp"

#include <algorithm>

#include "engine/scene/scene_object.hpp"
#include "engine/scene/world.hpp"

namespace engine {

Transform& Component::GetTransform() const {
    return owner->GetTransform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && IsAlive() && owner->ActiveInHierarchy();
}

void Component::SetEnabled(bool value) {
    if (enabled == value) return;
    enabled = value;
    // Without an owner there is no world to tell, so only the flag is stored.
    if (owner && IsAlive()) owner->GetWorld().OnComponentEnabledChanged(*this);
}

bool Component::RunsRoutines() const {
    return IsAlive() && owner->ActiveInHierarchy();
}

RoutineOwner Component::AsRoutineOwner() const {
    return {this, [](const void* who) {
                const auto& c = *static_cast<const Component*>(who);
                return c.IsAlive() ? detail::Describe(c) : std::string();
            }};
}

JobOwner Component::AsJobOwner() {
    // Remembered so that teardown scans the scheduler's records only for components that handed
    // out a job owner.
    ownsJobs = true;
    return {&owner->GetWorld().Routines(), AsRoutineOwner()};
}

RoutineId Component::StartRoutine(Routine routine) {
    if (!RunsRoutines()) return {};  // an inactive object runs no routines
    RoutineScheduler& scheduler = owner->GetWorld().Routines();
    // Forget finished routines now and then so the list stays as long as what runs.
    if (routines.size() >= 16)
        std::erase_if(routines, [&](RoutineId id) { return !scheduler.IsRunning(id); });
    const RoutineId id = scheduler.Start(std::move(routine), AsRoutineOwner());
    if (!id) return {};
    // Its first run may have deactivated or destroyed this object before the id was recorded.
    if (!RunsRoutines()) {
        scheduler.Stop(id);
        return {};
    }
    routines.push_back(id);
    return id;
}

void Component::StopRoutine(RoutineId id) {
    owner->GetWorld().Routines().Stop(id);
    std::erase(routines, id);
}

void Component::StopAllRoutines() {
    if (routines.empty()) return;
    std::vector<RoutineId> list;
    // Emptied before stopping: destroying a routine's frame runs destructors, which may call back
    // into this component and change `routines` during the loop.
    list.swap(routines);
    RoutineScheduler& scheduler = owner->GetWorld().Routines();
    for (RoutineId id : list) scheduler.Stop(id);
}

void Component::EndRoutinesAndJobs() {
    StopAllRoutines();
    if (ownsJobs) owner->GetWorld().Routines().StopOwnedBy(this);
}

}  // namespace engine
