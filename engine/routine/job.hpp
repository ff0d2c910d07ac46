#pragma once

#include <memory>

#include "engine/routine/routine.hpp"

namespace engine {

// A handle on a routine run by the job manager, independent of any component's activation.
// Copies of a handle share the one job. A killed job stops at once and never resumes.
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
        RoutineId id;
        bool started = false;
        bool killed = false;
    };
    std::shared_ptr<State> state;
};

class JobManager {
  public:
    // Makes a job of the routine; it does not run until Start.
    static Job Make(Routine routine);
    // Makes and starts a job that nobody keeps.
    static void Run(Routine routine);
};

// Kills the job a field holds and clears the field.
void KillJob(Job& field);

}  // namespace engine
