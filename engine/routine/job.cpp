/*
 * Wraps routines in shared handles that start and stop them through the current scheduler, with
 * flags in the shared state so that starting or killing takes effect once for all copies.
 */
#include "engine/routine/job.hpp"

#include <stdexcept>

#include "engine/routine/routine_scheduler.hpp"

namespace engine {
namespace {

RoutineScheduler& Scheduler() {
    RoutineScheduler* s = RoutineScheduler::Current();
    if (!s) throw std::logic_error("jobs need a running world");
    return *s;
}

}  // namespace

Job JobManager::Make(Routine routine) {
    Job job;
    job.state = std::make_shared<Job::State>();
    job.state->routine = std::move(routine);
    return job;
}

void JobManager::Run(Routine routine) {
    Make(std::move(routine)).Start();
}

void Job::Start() {
    if (!state || state->started || state->killed) return;
    // Set before the first run, so a nested Start on the same job returns at once.
    state->started = true;
    state->id = Scheduler().Start(std::move(state->routine));
}

void Job::Kill() {
    if (!state || state->killed) return;
    state->killed = true;
    // Destroys the frame of a job that never started; once started, the routine here is already
    // empty.
    state->routine = Routine();
    if (state->started)
        if (RoutineScheduler* s = RoutineScheduler::Current()) s->Stop(state->id);
}

bool Job::IsRunning() const {
    if (!state || !state->started || state->killed) return false;
    const RoutineScheduler* s = RoutineScheduler::Current();
    return s && s->IsRunning(state->id);
}

void KillJob(Job& field) {
    if (field) field.Kill();
    field = Job();
}

}  // namespace engine
