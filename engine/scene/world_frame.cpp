/*
 * Advances a world by one frame: clock, input, fixed physics steps, first frames, frame callbacks,
 * routines, systems, late frames, drawing, and last the destroys. Callbacks are found through
 * lists sorted by DispatchBefore; a new component waits in dispatchPending until MergeDispatch
 * lists it, and is passed over until its first frame is done. Destroyed components stay listed,
 * with their flag set, until Compact drops them near the end. A paused frame keeps only input,
 * systems, drawing and destroys.
 */
#include <algorithm>

#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"

namespace engine {

// Register gives each component its own creationOrder, so no two tie and even an unstable sort has
// one result. Order 0 created seventh runs after order -5 created ninth.
bool World::DispatchBefore(const Component* a, const Component* b) {
    if (a->order != b->order) return a->order < b->order;
    return a->creationOrder < b->creationOrder;
}

bool World::Ready(const Component& c) const {
    return !c.destroyed && c.firstFrameDone && c.enabled && c.owner->ActiveInHierarchy();
}

// Called between the dispatch loops, not within them: an insert ahead of a loop's index would
// shift the list and run one component twice.
void World::MergeDispatch() {
    if (dispatchPending.empty()) return;
    auto insert = [](std::vector<Component*>& list, Component* c) {
        list.insert(std::upper_bound(list.begin(), list.end(), c, &World::DispatchBefore), c);
    };
    for (Component* c : dispatchPending) {
        if (c->destroyed) continue;
        insert(dispatch, c);
        if (c->callbacks & Component::kPhysicsStep) insert(physicsStepDispatch, c);
        if (c->callbacks & Component::kFrame) insert(frameDispatch, c);
        if (c->callbacks & Component::kLateFrame) insert(lateFrameDispatch, c);
    }
    dispatchPending.clear();
}

void World::RunFirstFrames() {
    // Components created by a first-frame call get theirs in the same pass.
    while (!firstFrameQueue.empty()) {
        std::vector<Ref<Component>> queue = firstFrameLists.Take();
        queue.swap(firstFrameQueue);
        for (auto& ref : queue) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared even if the component is skipped below, so NotifyEnabled can queue it again
            // later.
            c->firstFramePending = false;
            if (c->firstFrameDone || !c->IsActiveAndEnabled()) continue;
            c->firstFrameDone = true;
            Guard(*c, "first frame", [c] { c->OnFirstFrame(); });
        }
        firstFrameLists.Give(std::move(queue));
    }
}

void World::ReportError(Component& component, const char* step, const char* what) {
    Log::Error(std::string("Exception in ") + step + " of " + detail::Describe(component) + ": " + what);
}

// Computed from the time saved at the frame's start, so a second call in one frame does not add dt
// twice: 10 before, dt 0.02 and scale 0.5 give 10.01 each time.
void World::RunGameTime() {
    clock.deltaTime = frameDt * clock.timeScale;
    clock.gameTime = previousGameTime + clock.deltaTime;
    routines.SetClock(clock.gameTime, clock.frameCount);
}

void World::HoldGameTime() {
    clock.deltaTime = 0;
    clock.gameTime = previousGameTime;
    routines.SetClock(clock.gameTime, clock.frameCount);
}

void World::Frame(float dt) {
    // While its frame runs, this world is the current one, whatever other worlds live.
    struct Framing {
        explicit Framing(World& w) : world(w) { world.EnterFrame(); }
        ~Framing() { world.LeaveFrame(); }
        World& world;
    } framing(*this);

    ++clock.frameCount;
    clock.realDeltaTime = dt;
    clock.realTime += dt;
    frameDt = dt;
    previousGameTime = clock.gameTime;
    if (paused) {
        HoldGameTime();
    } else {
        RunGameTime();
    }

    readingInput = true;
    ForEachSystem([this](WorldSystem& s) { s.ReadInput(*this); });
    readingInput = false;

    // Tested again because ReadInput may have led to SetApplicationPaused; the change then counts
    // for this same frame.
    if (paused) {
        ForEachSystem([this, dt](WorldSystem& s) { s.AdvancePaused(*this, dt); });
        ForEachSystem([this](WorldSystem& s) { s.Draw(*this); });
        ProcessDestroys();
        Compact();
        ForEachSystem([this](WorldSystem& s) { s.EndFrame(*this); });
        return;
    }

    // With a fixed step of 0.02 and 0.05 of game time, two steps run and 0.01 waits for the next
    // frame.
    fixedAccumulator += clock.deltaTime;
    int steps = 0;
    // The small allowance lets a step run when rounding left the accumulator just short; a fixed
    // step of zero or less runs none.
    while (fixedAccumulator + 1e-6 >= clock.fixedDeltaTime && clock.fixedDeltaTime > 0) {
        if (steps == clock.maxStepsPerFrame) {
            // Drop the rest of a long stall instead of spiralling; the next step follows this frame.
            fixedAccumulator = 0;
            clock.fixedTime = clock.gameTime;
            break;
        }
        fixedAccumulator -= clock.fixedDeltaTime;
        clock.fixedTime += clock.fixedDeltaTime;
        clock.inFixedStep = true;
        routines.SetClock(clock.fixedTime, clock.frameCount);
        MergeDispatch();
        for (size_t i = 0; i < physicsStepDispatch.size(); ++i) {
            Component* c = physicsStepDispatch[i];
            if (Ready(*c)) Guard(*c, "physics step", [c] { c->OnPhysicsStep(); });
        }
        ForEachSystem([this](WorldSystem& s) { s.PhysicsStep(*this, clock.fixedDeltaTime); });
        clock.inFixedStep = false;
        ++steps;
    }
    routines.SetClock(clock.gameTime, clock.frameCount);

    // Comes after the fixed steps, and Ready asks for firstFrameDone, so a new component gets its
    // first physics step in a later frame.
    RunFirstFrames();

    MergeDispatch();
    for (size_t i = 0; i < frameDispatch.size(); ++i) {
        Component* c = frameDispatch[i];
        if (Ready(*c)) Guard(*c, "frame", [c] { c->OnFrame(); });
    }

    routines.ResumeDue(clock.gameTime, clock.frameCount);
    ForEachSystem([this](WorldSystem& s) { s.Advance(*this, clock.deltaTime); });
    // Components created since RunFirstFrames join the lists here, yet are not Ready until a later
    // frame's pass.
    MergeDispatch();
    for (size_t i = 0; i < lateFrameDispatch.size(); ++i) {
        Component* c = lateFrameDispatch[i];
        if (Ready(*c)) Guard(*c, "late frame", [c] { c->OnLateFrame(); });
    }

    ForEachSystem([this](WorldSystem& s) { s.Draw(*this); });

    routines.ResumeEndOfFrame(clock.frameCount);
    ProcessDestroys();
    Compact();
    ForEachSystem([this](WorldSystem& s) { s.EndFrame(*this); });
}

void World::SetApplicationPaused(bool value) {
    paused = value;
    // The script that pauses plays before anything else of the frame has read the time.
    if (readingInput) {
        if (value) {
            HoldGameTime();
        } else {
            RunGameTime();
        }
    }
    // A copy, because handlers may register components; those destroyed meanwhile keep their
    // memory until Compact, so their flag can still be read.
    std::vector<Component*> list = components;
    for (Component* c : list)
        if (!c->destroyed && c->created && !c->owner->isTemplate)
            Guard(*c, "application pause", [c, value] { c->OnApplicationPause(value); });
    ForEachSystem([this, value](WorldSystem& s) { s.OnApplicationPause(*this, value); });
}

void World::Quit() {
    if (quitNotified) return;
    quitNotified = true;
    quitRequested = true;
    std::vector<Component*> list = components;
    for (Component* c : list)
        if (!c->destroyed && c->created && !c->owner->isTemplate) Guard(*c, "quit", [c] { c->OnQuit(); });
}

}  // namespace engine
