/*
 * Runs coroutines as routines: `Start` runs one up to its first wait, the awaitables queue its id
 * in one of three wait lists, and the two per-frame calls resume what has become due. An id is
 * honoured only while its serial matches the record in its slot. A routine awaiting another is
 * linked to it as parent to child, and when the child ends later, `Finish` resumes the waiting
 * parent. A resumed routine may start or stop others, so record pointers are not kept across a
 * resume.
 */
#include "engine/routine/routine_scheduler.hpp"

#include <atomic>
#include <memory_resource>
#include <string>

#include "engine/log/log.hpp"

namespace engine {
namespace {

// Timed waits within this much of their wake time are due: game time is a sum of frame times
// and would otherwise miss exact deadlines by rounding.
constexpr double kWakeTolerance = 1e-5;

// Serials start at 1, leaving 0 to mark a free record, and are shared by all schedulers, so an id
// from one never matches a record of another.
uint64_t NextSerial() {
    static uint64_t serial = 0;
    return ++serial;
}

RoutineScheduler* currentScheduler = nullptr;

// Routine frames are kept for reuse by size, so a routine started every frame or every hit
// allocates only the first time. Never destroyed: a routine may end in the process's teardown.
std::pmr::memory_resource& Frames() {
    static auto* frames = new std::pmr::unsynchronized_pool_resource();
    return *frames;
}

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
    return Frames().allocate(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    Frames().deallocate(frame, size);
}

// Hands the child's frame over to the scheduler. True keeps the parent suspended; false means the
// child already ended, and the parent runs on without suspending.
bool Routine::await_suspend(std::coroutine_handle<promise_type> parent) {
    auto& p = parent.promise();
    return p.scheduler->StartChild(p.id, Release());
}

void WaitForEndOfFrame::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitEndOfFrame(h.promise().id);
}

void WaitForSeconds::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitSeconds(h.promise().id, seconds);
}

void WaitUntil::await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
    h.promise().scheduler->WaitCondition(h.promise().id, condition);
}

RoutineScheduler* RoutineScheduler::Current() {
    return currentScheduler;
}
void RoutineScheduler::SetCurrent(RoutineScheduler* scheduler) {
    currentScheduler = scheduler;
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
    if (currentScheduler == this) currentScheduler = nullptr;
}

void RoutineScheduler::Clear() {
    // Skipping records with serial 0 keeps a free slot from being listed twice in `freeSlots`,
    // which would hand it to two routines.
    for (auto& r : records)
        if (r.serial != 0) Free(r);
    timed = {};
    endOfFrame.clear();
    conditions.clear();
}

// The serial check rejects an id whose slot was reused: {3, 7} finds nothing once slot 3 holds
// serial 9. The pointer is good only until `records` grows.
RoutineScheduler::Record* RoutineScheduler::Find(RoutineId id) {
    if (id.serial == 0 || id.slot >= records.size()) return nullptr;
    Record& r = records[id.slot];
    return r.serial == id.serial ? &r : nullptr;
}

const RoutineScheduler::Record* RoutineScheduler::Find(RoutineId id) const {
    return const_cast<RoutineScheduler*>(this)->Find(id);
}

bool RoutineScheduler::IsRunning(RoutineId id) const {
    return Find(id) != nullptr;
}

RoutineId RoutineScheduler::Add(Routine::Handle handle, RoutineOwner owner, RoutineId parent) {
    uint32_t slot;
    if (!freeSlots.empty()) {
        slot = freeSlots.back();
        freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(records.size());
        records.emplace_back();
    }
    Record& r = records[slot];
    r.handle = handle;
    r.serial = NextSerial();
    r.owner = owner;
    r.parent = parent;
    r.child = {};
    r.resuming = false;
    r.stopRequested = false;
    const RoutineId id{slot, r.serial};
    // Must be set before the first resume: the awaitables reach the scheduler and their own id
    // through the promise.
    handle.promise().scheduler = this;
    handle.promise().id = id;
    ++running;
    return id;
}

void RoutineScheduler::Free(Record& r) {
    if (r.handle) r.handle.destroy();
    r.handle = {};
    r.serial = 0;
    ++r.ticket;
    freeSlots.push_back(static_cast<uint32_t>(&r - records.data()));
    --running;
}

RoutineId RoutineScheduler::Start(Routine routine, RoutineOwner owner) {
    Routine::Handle h = routine.Release();
    if (!h) return {};
    const RoutineId id = Add(h, owner, {});
    Resume(id);
    return IsRunning(id) ? id : RoutineId{};
}

bool RoutineScheduler::StartChild(RoutineId parent, Routine::Handle child) {
    Record* p = Find(parent);
    const RoutineOwner owner = p ? p->owner : RoutineOwner{};
    const RoutineId childId = Add(child, owner, parent);
    // Linked before the first run, so that stopping the parent during it also reaches the child.
    if ((p = Find(parent))) p->child = childId;
    Resume(childId);
    p = Find(parent);
    // A parent stopped by its child suspends here and is freed as it returns to the scheduler.
    if (IsRunning(childId) || (p && p->stopRequested)) return true;
    if (p) p->child = {};
    return false;
}

void RoutineScheduler::Stop(RoutineId id) {
    Record* r = Find(id);
    if (!r) return;
    // The awaited child goes first. Destroying its frame runs destructors, which can start or stop
    // routines, so the record is looked up again afterwards.
    if (r->child) {
        const RoutineId child = r->child;
        r->child = {};
        Stop(child);
        r = Find(id);
        if (!r) return;
    }
    if (Record* p = Find(r->parent)) p->child = {};
    if (r->resuming) {
        r->stopRequested = true;  // its frame is on the stack; end it when it suspends
        return;
    }
    Free(*r);
}

void RoutineScheduler::StopOwnedBy(const void* who) {
    if (!who) return;
    // Stop only frees records, so indexing stays valid; a child stopped with its parent is skipped.
    for (std::size_t slot = 0; slot < records.size(); ++slot) {
        const Record& r = records[slot];
        if (r.serial != 0 && r.owner.who == who) Stop({static_cast<uint32_t>(slot), r.serial});
    }
}

void RoutineScheduler::Resume(RoutineId id) {
    Record* r = Find(id);
    if (!r || r->resuming) return;
    r->resuming = true;
    r->handle.resume();
    r = &records[id.slot];  // records may have grown meanwhile
    r->resuming = false;
    auto& promise = r->handle.promise();
    if (r->stopRequested) {
        Free(*r);
        return;
    }
    // A routine that threw is logged and then finished like one that completed, so a parent
    // awaiting it goes on.
    if (promise.error) {
        std::string where = r->owner.describe ? r->owner.describe(r->owner.who) : std::string();
        if (where.empty()) where = "a routine";
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& e) {
            Log::Error("Exception in routine of " + where + ": " + e.what());
        } catch (...) {
            Log::Error("Exception in routine of " + where);
        }
        Finish(id);
        return;
    }
    if (r->handle.done()) Finish(id);
}

void RoutineScheduler::Finish(RoutineId id) {
    Record* r = Find(id);
    if (!r) return;
    const RoutineId parent = r->parent;
    Free(*r);
    if (Record* p = Find(parent)) {
        p->child = {};
        // A parent still on the stack is starting this child and continues by itself.
        if (!p->resuming) Resume(parent);
    }
}

void RoutineScheduler::WaitSeconds(RoutineId id, float seconds) {
    Record* r = Find(id);
    if (!r) return;
    // The raised ticket voids earlier queue entries of this routine, and `nextOrder` makes equal
    // wake times come out in the order they were queued.
    timed.push({now + static_cast<double>(seconds), nextOrder++, frame, id, ++r->ticket});
}

void RoutineScheduler::WaitEndOfFrame(RoutineId id) {
    if (Record* r = Find(id)) endOfFrame.push_back({id, ++r->ticket});
}

void RoutineScheduler::WaitCondition(RoutineId id, std::function<bool()> condition) {
    if (Record* r = Find(id)) conditions.push_back({id, ++r->ticket, std::move(condition)});
}

bool RoutineScheduler::Current(const Pending& p) const {
    const Record* r = Find(p.id);
    return r && r->ticket == p.ticket;
}

void RoutineScheduler::ResumeDue(double time, uint64_t frameNumber) {
    SetClock(time, frameNumber);
    // At time 1.499995 a wait due at 1.5 is already taken, since the tolerance raises the limit to
    // 1.500005.
    while (!timed.empty() && timed.top().wake <= now + kWakeTolerance) {
        const Timed t = timed.top();
        timed.pop();
        if (!Current({t.id, t.ticket})) continue;
        // A wait of 0 seconds begun by a routine resumed in this loop is due at once, and taking
        // it again here could loop forever. It is set aside and requeued after the loop with its
        // wake time and order unchanged.
        if (t.queuedFrame == frame) {
            deferred.push_back(t);  // never resume in the frame the wait began
            continue;
        }
        Resume(t.id);
    }
    for (const Timed& t : deferred) timed.push(t);
    deferred.clear();

    // Conditions added by routines resumed below land in the emptied `conditions`, so the list
    // being walked does not change, and they are first tested in the next call.
    conditionsSwap.swap(conditions);
    for (auto& c : conditionsSwap) {
        if (!Current({c.id, c.ticket})) continue;
        bool ready = false;
        try {
            ready = c.condition();
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in a routine's wait condition: ") + e.what());
            Stop(c.id);
            continue;
        }
        if (ready) {
            Resume(c.id);
        } else {
            conditions.push_back(std::move(c));
        }
    }
    conditionsSwap.clear();
}

void RoutineScheduler::ResumeEndOfFrame(uint64_t frameNumber) {
    frame = frameNumber;
    // Swapped first, so a routine that waits for the end of frame again is queued for the next
    // call rather than resumed twice in this one.
    endOfFrameSwap.swap(endOfFrame);
    for (const Pending& p : endOfFrameSwap)
        if (Current(p)) Resume(p.id);
    endOfFrameSwap.clear();
}

}  // namespace engine
