#pragma once

#include <memory>

#include "engine/routine/routine.hpp"
#include "engine/routine/routine_scheduler.hpp"

namespace engine {

// Who a job runs for: the scheduler it runs in and, when `owner.who` is set, the owner whose end
// ends it (RoutineScheduler::StopOwnedBy). Without a scheduler the job runs in the current world's,
// and only that world's end ends it.
struct JobOwner {
    RoutineScheduler* scheduler = nullptr;
    RoutineOwner owner;
};

// A handle on a routine run by the job manager, independent of any component's activation.
// Copies of a handle share the one job. A killed job stops at once and never resumes; Kill reaches
// the scheduler the job runs in, whichever world's frame is running.
class Job {
  public:
    Job() = default;
    explicit operator bool() const { return static_cast<bool>(state); }

    // Runs the routine until its first wait; a job starts once.
    void Start();
    void Kill();
    bool IsRunning() const;

  private:
    friend class JobManager;
    struct State {
        Routine routine;
        JobOwner owner;
        std::weak_ptr<RoutineScheduler* const> scheduler;  // set by Start
        RoutineId id;
        bool started = false;
        bool killed = false;
    };
    std::shared_ptr<State> state;
};

class JobManager {
  public:
    // Makes a job of the routine for `owner`; it does not run until Start.
    static Job Make(Routine routine, JobOwner owner = {});
    // Makes and starts a job that nobody keeps.
    static void Run(Routine routine, JobOwner owner = {});
};

// Kills the job a field holds and clears the field.
void KillJob(Job& field);

}  // namespace engine
