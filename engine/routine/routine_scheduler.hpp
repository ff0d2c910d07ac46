#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <queue>
#include <string>
#include <vector>

#include "engine/routine/routine.hpp"

namespace engine {

// Who a routine runs for, named in its error lines; `describe` returns an empty name for one that
// is gone. Child routines run for their parent's owner.
struct RoutineOwner {
    const void* who = nullptr;
    std::string (*describe)(const void* who) = nullptr;
};

// Runs every started routine of a world. Timed waits sit in a queue ordered by wake time, so a
// frame in which nothing is due costs the same however many routines wait.
class RoutineScheduler {
  public:
    RoutineScheduler() = default;
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Starts the routine at once: it runs until its first wait. Returns an empty id when the
    // routine ended without waiting.
    RoutineId Start(Routine routine, RoutineOwner owner = {});
    // Stops a routine (and the routine it awaits). A stopped routine never resumes.
    void Stop(RoutineId id);
    // Stops every routine run for `who` (RoutineOwner::who): what an owner that goes calls.
    void StopOwnedBy(const void* who);
    bool IsRunning(RoutineId id) const;
    int RunningCount() const { return running; }
    // Ends every routine without resuming it.
    void Clear();

    // Frame steps: resume due timed waits and satisfied conditions; then, at the frame's end,
    // the end-of-frame waits.
    void ResumeDue(double now, uint64_t frame);
    void ResumeEndOfFrame(uint64_t frame);

    // Waits, called by the awaitables of the running routine.
    void WaitSeconds(RoutineId id, float seconds);
    void WaitEndOfFrame(RoutineId id);
    void WaitCondition(RoutineId id, std::function<bool()> condition);
    // Starts `child` on behalf of `parent`; false when the child ended at once.
    bool StartChild(RoutineId parent, Routine::Handle child);

    double Now() const { return now; }
    void SetClock(double time, uint64_t frame) {
        now = time;
        this->frame = frame;
    }

    static RoutineScheduler* Current();
    static void SetCurrent(RoutineScheduler* scheduler);

    // Expires with the scheduler: a handle kept beyond its world can tell it is gone.
    std::weak_ptr<RoutineScheduler* const> Lifetime() const { return lifetime; }

  private:
    struct Record {
        Routine::Handle handle;
        uint64_t serial = 0;
        RoutineOwner owner;
        RoutineId parent;
        RoutineId child;
        uint32_t ticket = 0;  // bumped on every wait so stale queue entries can be told apart
        bool resuming = false;
        bool stopRequested = false;
    };
    struct Timed {
        double wake;
        uint64_t order;
        uint64_t queuedFrame;
        RoutineId id;
        uint32_t ticket;
        bool operator>(const Timed& o) const { return wake != o.wake ? wake > o.wake : order > o.order; }
    };
    struct Pending {
        RoutineId id;
        uint32_t ticket;
    };
    struct Conditional {
        RoutineId id;
        uint32_t ticket;
        std::function<bool()> condition;
    };

    Record* Find(RoutineId id);
    const Record* Find(RoutineId id) const;
    RoutineId Add(Routine::Handle handle, RoutineOwner owner, RoutineId parent);
    void Resume(RoutineId id);
    void Finish(RoutineId id);
    void Free(Record& r);
    bool Current(const Pending& p) const;

    std::vector<Record> records;
    std::vector<uint32_t> freeSlots;
    std::priority_queue<Timed, std::vector<Timed>, std::greater<>> timed;
    std::vector<Timed> deferred;
    std::vector<Pending> endOfFrame, endOfFrameSwap;
    std::vector<Conditional> conditions, conditionsSwap;
    uint64_t nextOrder = 0;
    double now = 0;
    uint64_t frame = 0;
    int running = 0;
    std::shared_ptr<RoutineScheduler* const> lifetime = std::make_shared<RoutineScheduler* const>(this);
};

}  // namespace engine
