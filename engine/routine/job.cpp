/*
 * Start moves a job's routine into a scheduler, and later calls reach it through a weak link and
 * an id, so a handle may outlive that scheduler.
 */
#include "engine/routine/job.hpp"

#include <stdexcept>

#include "engine/routine/routine_scheduler.hpp"

namespace engine {
namespace {

RoutineScheduler& Scheduler(const JobOwner& owner) {
    RoutineScheduler* s = owner.scheduler ? owner.scheduler : RoutineScheduler::Current();
    if (!s) throw std::logic_error("jobs need a running world");
    return *s;
}

}  // namespace

Job JobManager::Make(Routine routine, JobOwner owner) {
    Job job;
    job.state = std::make_shared<Job::State>();
    job.state->routine = std::move(routine);
    job.state->owner = owner;
    return job;
}

void JobManager::Run(Routine routine, JobOwner owner) {
    Make(std::move(routine), owner).Start();
}

void Job::Start() {
    if (!state || state->started || state->killed) return;
    RoutineScheduler& scheduler = Scheduler(state->owner);
    // Set after the lookup, which may throw and leave the job startable, but before the routine
    // runs, so a nested Start does nothing.
    state->started = true;
    state->scheduler = scheduler.Lifetime();
    state->id = scheduler.Start(std::move(state->routine), state->owner.owner);
}

void Job::Kill() {
    if (!state || state->killed) return;
    state->killed = true;
    // Destroys the frame of a job not yet started; after Start the routine has been moved out.
    state->routine = Routine();
    if (const auto scheduler = state->scheduler.lock()) (*scheduler)->Stop(state->id);
}

bool Job::IsRunning() const {
    if (!state || state->killed) return false;
    // Empty before Start, so an unstarted job reports false.
    const auto scheduler = state->scheduler.lock();
    return scheduler && (*scheduler)->IsRunning(state->id);
}

void KillJob(Job& field) {
    if (field) field.Kill();
    field = Job();
}

}  // namespace engine
