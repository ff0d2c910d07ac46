/*
 * Pins down the order in which a process manager calls its processes and what it does when they
 * end, are cancelled, revive themselves, get paused or throw. Scripted processes write each call
 * to a journal shared across processes, so one list shows the order between them. A typical test
 * launches processes, gives one a script that changes its own state, runs a pass and compares the
 * journal and the processes still held. The last test leaves the passes to the engine's frames,
 * through a component that owns a manager.
 */
#include "core/process/process_manager.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/process/process_rythmer.hpp"
#include "engine/log/log.hpp"
#include "support/engine_fixture.hpp"

using Tallfern::Core::Runtime::Process::Process;
using Tallfern::Core::Runtime::Process::ProcessManager;
using Tallfern::Core::Runtime::Process::ProcessRythmer;
using Tallfern::Core::Runtime::Process::ProcessState;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

// A process that writes each call it receives into a shared journal and runs optional scripts on
// its update and termination.
class Scripted : public Process {
  public:
    // The journal is kept by reference, so it has to outlive the calls the process receives.
    Scripted(std::string name, std::vector<std::string>& journal) : name(std::move(name)), journal(journal) {}

    void Update(float dt) override {
        // The entry is written before the script runs, so a call still shows up when its script
        // throws.
        journal.push_back(name + ":update");
        lastDt = dt;
        Run(onUpdate);
    }
    void Pause(bool isPause) override { journal.push_back(name + (isPause ? ":pause" : ":resume")); }
    void OnBegin() override { journal.push_back(name + ":begin"); }
    void OnTerminate() override {
        journal.push_back(name + ":terminate");
        Run(onTerminate);
    }

    using Process::SetState;

    // On a copy: a script may clear itself.
    void Run(const std::function<void(Scripted&)>& script) {
        if (const auto copy = script) copy(*this);
    }

    std::string name;
    std::vector<std::string>& journal;
    // Stays -1 until the first update.
    float lastDt = -1;
    std::function<void(Scripted&)> onUpdate;
    std::function<void(Scripted&)> onTerminate;
};

class ProcessManagerTest : public ::testing::Test {
  protected:
    std::shared_ptr<Scripted> Make(const std::string& name) {
        return std::make_shared<Scripted>(name, journal);
    }
    // Launching calls OnBegin at once, so the journal already holds a begin entry when this
    // returns.
    std::shared_ptr<Scripted> Launch(const std::string& name) {
        auto p = Make(name);
        manager.LaunchProcess(p);
        return p;
    }
    // The journal of one pass.
    std::vector<std::string> Pass(float dt = 0.1f) {
        // Clearing first drops the begin entries of earlier launches. The caller gets a copy,
        // which a later pass doesn't change.
        journal.clear();
        manager.UpdateProcesses(dt);
        return journal;
    }
    // Plain pointers are enough to compare identity and order, but they don't keep a removed
    // process alive.
    std::vector<Process*> Running() const {
        std::vector<Process*> out;
        for (const auto& p : manager.Processes()) out.push_back(p.get());
        return out;
    }

    std::vector<std::string> Errors() const {
        std::vector<std::string> out;
        for (const engine::LogLine& line : log.Lines())
            if (line.level == engine::LogLevel::Error) out.push_back(line.message);
        return out;
    }

    engine::LogCapture log;
    // Declared before the manager and so destroyed after it, because processes the manager still
    // holds refer to this journal.
    std::vector<std::string> journal;
    ProcessManager manager;
};

TEST_F(ProcessManagerTest, LaunchStartsAtOnceAndPassesStepInLaunchOrder) {
    auto a = Make("a");
    EXPECT_EQ(a->State(), ProcessState::CREATED);
    manager.LaunchProcess(a);
    auto b = Launch("b");
    EXPECT_EQ(a->State(), ProcessState::STARTED);
    EXPECT_THAT(journal, ElementsAre("a:begin", "b:begin"));
    EXPECT_THAT(Pass(0.25f), ElementsAre("a:update", "b:update"));
    EXPECT_FLOAT_EQ(b->lastDt, 0.25f);
}

TEST_F(ProcessManagerTest, TerminationRunsHookAndCallbackThenFollowUpsStartUnstepped) {
    auto first = Launch("first");
    auto later = Launch("later");
    auto next1 = Make("next1"), next2 = Make("next2");
    first->Attach(next1);
    first->Attach(next2);
    first->SetTerminateCallback([this] { journal.push_back("first:callback"); });
    // The script only marks the process. The manager looks at the state once the update has
    // returned and then runs the hook and the callback.
    first->onUpdate = [](Scripted& self) { self.SetState(ProcessState::TERMINATED); };

    // Follow-ups begin in the order they were attached, after the pass has stepped the remaining
    // processes, which is why they get no update before the next pass.
    EXPECT_THAT(Pass(), ElementsAre("first:update", "first:terminate", "first:callback", "later:update",
                                    "next1:begin", "next2:begin"));
    EXPECT_THAT(Running(), ElementsAre(later.get(), next1.get(), next2.get()));
    EXPECT_EQ(next1->State(), ProcessState::STARTED);
    EXPECT_THAT(Pass(), ElementsAre("later:update", "next1:update", "next2:update"));
}

// Cancelling differs from terminating in that the process is dropped with no hook and no callback,
// and its follower is left in CREATED, never launched.
TEST_F(ProcessManagerTest, CancelledProcessLeavesWithoutTerminationOrFollowUps) {
    auto doomed = Launch("doomed");
    auto follower = Make("follower");
    doomed->Attach(follower);
    doomed->SetTerminateCallback([this] { journal.push_back("doomed:callback"); });
    doomed->onUpdate = [](Scripted& self) { self.SetState(ProcessState::CANCELLED); };

    EXPECT_THAT(Pass(), ElementsAre("doomed:update"));
    EXPECT_THAT(Running(), IsEmpty());
    EXPECT_EQ(follower->State(), ProcessState::CREATED);
}

// The state is read again after the hook, so a process set back to STARTED stays, in its old place
// ahead of the follow-up. Its follow-ups are launched regardless.
TEST_F(ProcessManagerTest, TerminateHookThatRevivesItsProcessKeepsItRunningAndStillLaunchesFollowUps) {
    auto phoenix = Launch("phoenix");
    auto chick = Make("chick");
    phoenix->Attach(chick);
    phoenix->onUpdate = [](Scripted& self) {
        // Without clearing itself the script would terminate the process again in the second pass.
        self.onUpdate = nullptr;
        self.SetState(ProcessState::TERMINATED);
    };
    phoenix->onTerminate = [](Scripted& self) { self.SetState(ProcessState::STARTED); };

    EXPECT_THAT(Pass(), ElementsAre("phoenix:update", "phoenix:terminate", "chick:begin"));
    EXPECT_THAT(Running(), ElementsAre(phoenix.get(), chick.get()));
    EXPECT_THAT(Pass(), ElementsAre("phoenix:update", "chick:update"));
}

TEST_F(ProcessManagerTest, CallbackThatRevivesItsProcessKeepsItToo) {
    auto p = Launch("p");
    // The callback runs after the hook, so the decision to remove the process has to wait for
    // both.
    p->SetTerminateCallback([&p] { p->SetState(ProcessState::STARTED); });
    p->onUpdate = [](Scripted& self) {
        self.onUpdate = nullptr;
        self.SetState(ProcessState::TERMINATED);
    };
    Pass();
    EXPECT_THAT(Running(), ElementsAre(p.get()));
}

// The list grows while the pass walks it, and the walk goes on to the new end. The begin entry
// falls inside the spawner's update, the first step after the tail's. This is unlike an attached
// follow-up, which has to wait for the next pass.
TEST_F(ProcessManagerTest, ProcessLaunchedDuringAPassIsSteppedInThatPassAfterTheOthers) {
    auto spawner = Launch("spawner");
    auto tail = Launch("tail");
    auto spawned = Make("spawned");
    spawner->onUpdate = [&](Scripted& self) {
        self.onUpdate = nullptr;
        manager.LaunchProcess(spawned);
    };
    EXPECT_THAT(Pass(), ElementsAre("spawner:update", "spawned:begin", "tail:update", "spawned:update"));
}

TEST_F(ProcessManagerTest, PauseReachesUnfinishedProcessesOnlyAndStopsNothing) {
    auto running = Launch("running");
    auto finished = Launch("finished");
    auto revived = Launch("revived");  // back to CREATED by its own hook
    revived->onTerminate = [](Scripted& self) { self.SetState(ProcessState::CREATED); };
    revived->onUpdate = [](Scripted& self) {
        self.onUpdate = nullptr;
        self.SetState(ProcessState::TERMINATED);
    };
    Pass();
    // The manager still holds this process, so pausing has to skip it by its state and can't rely
    // on it having left the list.
    finished->SetState(ProcessState::TERMINATED);  // finished after its step: seen at the next pass
    journal.clear();

    manager.PauseProcesses(true);
    EXPECT_THAT(journal, ElementsAre("running:pause", "revived:pause"));
    EXPECT_EQ(revived->State(), ProcessState::CREATED);
    // Pausing is just a message to the processes: a pass still steps them. The finished one gets
    // one more update before its termination is noticed.
    EXPECT_THAT(Pass(),
                ElementsAre("running:update", "finished:update", "finished:terminate", "revived:update"));
    journal.clear();
    manager.PauseProcesses(false);
    EXPECT_THAT(journal, ElementsAre("running:resume", "revived:resume"));
}

TEST_F(ProcessManagerTest, ManagerKeepsAProcessAliveUntilItIsRemoved) {
    std::weak_ptr<Scripted> watch;
    {
        auto p = Launch("p");
        // The script works on its argument. Capturing `p` here would make the process own itself,
        // and it would never expire.
        p->onUpdate = [](Scripted& self) { self.SetState(ProcessState::TERMINATED); };
        watch = p;
    }
    // The local pointer is gone, so the manager's is the one keeping the process alive.
    EXPECT_FALSE(watch.expired());
    Pass();
    EXPECT_TRUE(watch.expired());
}

TEST_F(ProcessManagerTest, AThrowingStepIsLoggedInTheProcessesNameAndThePassGoesOn) {
    struct Case {
        const char* step;  // where "failing" throws, after it has set itself TERMINATED
    };
    for (const Case c :
         {Case{"process update"}, Case{"process termination"}, Case{"process terminate callback"}}) {
        SCOPED_TRACE(c.step);
        // A std::string makes the comparison in throwIn go by content. Two C strings would be
        // compared by address.
        const std::string step = c.step;
        const auto throwIn = [step](const char* here) {
            if (step == here) throw std::runtime_error("broke");
        };
        // A new manager for each case, so survivors of the previous case are not stepped along.
        ProcessManager fresh;
        auto failing = std::make_shared<Scripted>("failing", journal);
        auto after = std::make_shared<Scripted>("after", journal);
        auto next = Make("next");
        failing->Attach(next);
        failing->onUpdate = [throwIn](Scripted& self) {
            // The state is set before the throw, so even a failed update is followed by
            // termination.
            self.SetState(ProcessState::TERMINATED);
            throwIn("process update");
        };
        failing->onTerminate = [throwIn](Scripted&) { throwIn("process termination"); };
        failing->SetTerminateCallback([this, throwIn] {
            journal.push_back("failing:callback");
            throwIn("process terminate callback");
        });
        fresh.LaunchProcess(failing);
        fresh.LaunchProcess(after);
        journal.clear();
        log.Clear();

        fresh.UpdateProcesses(0.1f);
        // The same journal is expected whichever step throws: an exception ends just that step,
        // and the hook, the callback, the other process and the follow-up still get their turn.
        EXPECT_THAT(journal, ElementsAre("failing:update", "failing:terminate", "failing:callback",
                                         "after:update", "next:begin"));
        EXPECT_THAT(fresh.Processes(), ElementsAre(after, next));
        // The step that threw is named in the text, and the other two steps add no error of their
        // own.
        EXPECT_THAT(Errors(),
                    ElementsAre("Exception in " + step + " of ((anonymous namespace)::Scripted): broke"));
    }
}

// Writes its entry through the base class and then throws, so the journal proves that the call was
// made and the log proves that it failed.
class Unruly : public Scripted {
  public:
    using Scripted::Scripted;
    void OnBegin() override {
        Scripted::OnBegin();
        throw std::runtime_error("no start");
    }
    void Pause(bool isPause) override {
        Scripted::Pause(isPause);
        throw std::logic_error("no pause");
    }
};

TEST_F(ProcessManagerTest, AThrowingBeginOrPauseIsLoggedAndTheOthersStillRun) {
    Launch("first");
    auto lead = std::make_shared<Unruly>("lead", journal);
    manager.LaunchProcess(lead);
    // A begin that throws still leaves the process launched, which is why the pause below reaches
    // it.
    EXPECT_EQ(lead->State(), ProcessState::STARTED);
    manager.PauseProcesses(true);
    Launch("last");
    EXPECT_THAT(journal, ElementsAre("first:begin", "lead:begin", "first:pause", "lead:pause", "last:begin"));
    EXPECT_THAT(Errors(),
                ElementsAre("Exception in process begin of ((anonymous namespace)::Unruly): no start",
                            "Exception in process pause of ((anonymous namespace)::Unruly): no pause"));
}

using ProcessRythmerTest = testing_support::EngineFixture;

TEST_F(ProcessRythmerTest, StepsItsManagerWithTheScaledFrameTimeOnlyWhenAskedTo) {
    std::vector<std::string> journal;
    // Both components run in the same frames and differ in useEngineTime alone, so the missing
    // entries of "b" come from that switch.
    auto& driven = World().CreateObject("driven").AddComponent<ProcessRythmer>();
    auto& idle = World().CreateObject("idle").AddComponent<ProcessRythmer>();
    idle.useEngineTime = false;
    auto a = std::make_shared<Scripted>("a", journal);
    auto b = std::make_shared<Scripted>("b", journal);
    driven.ProcessManager().LaunchProcess(a);
    idle.ProcessManager().LaunchProcess(b);
    World().Clock().timeScale = 0.5f;
    journal.clear();
    RunFrames(3);
    EXPECT_THAT(journal, ElementsAre("a:update", "a:update", "a:update"));
    // At half speed each step is half a frame long, so the manager is fed game time and not real
    // time.
    EXPECT_FLOAT_EQ(a->lastDt, kDt * 0.5f);
}

}  // namespace
