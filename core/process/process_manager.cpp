#include "core/process/process_manager.hpp"

#include <algorithm>

#include "core/utils/guarded_call.hpp"

namespace Tallfern::Core::Runtime::Process {

using Utils::GuardedCall;

// Sized once for the usual load; the lists are emptied and reused from pass to pass.
ProcessManager::ProcessManager() {
    processes.reserve(100);
    toRemove.reserve(20);
    toStart.reserve(20);
}

void ProcessManager::LaunchProcess(std::shared_ptr<Process> process) {
    Process& launched = *process;
    processes.push_back(std::move(process));
    GuardedCall(launched, "process begin", [&launched] { launched.Start(); });
}

void ProcessManager::UpdateProcesses(float dt) {
    for (size_t i = 0; i < processes.size(); ++i) {
        // Launches during the step only append, so the entry stays where it is.
        Process& process = *processes[i];
        GuardedCall(process, "process update", [&process, dt] { process.Update(dt); });
        const ProcessState state = process.State();
        if (state == ProcessState::CANCELLED) {
            CancelProcess(processes[i]);
        } else if (state == ProcessState::TERMINATED) {
            TerminateProcess(processes[i]);
        }
    }
    UpdateProcessList();
}

void ProcessManager::PauseProcesses(bool isPause) {
    for (size_t i = 0; i < processes.size(); ++i) {
        Process& process = *processes[i];
        const ProcessState state = process.State();
        if (state != ProcessState::TERMINATED && state != ProcessState::CANCELLED)
            GuardedCall(process, "process pause", [&process, isPause] { process.Pause(isPause); });
    }
}

void ProcessManager::CancelProcess(const std::shared_ptr<Process>& process) {
    toRemove.push_back(process);
}

void ProcessManager::TerminateProcess(std::shared_ptr<Process> process) {
    Process& p = *process;
    GuardedCall(p, "process termination", [&p] { p.OnTerminate(); });
    GuardedCall(p, "process terminate callback", [&p] { p.InvokeTerminateCallback(); });
    // Either call may have revived it; its follow-ups start all the same.
    if (p.State() == ProcessState::TERMINATED) toRemove.push_back(process);
    for (const std::shared_ptr<Process>& next : p.Attached()) toStart.push_back(next);
}

void ProcessManager::UpdateProcessList() {
    for (const std::shared_ptr<Process>& gone : toRemove)
        if (auto it = std::find(processes.begin(), processes.end(), gone); it != processes.end())
            processes.erase(it);
    toRemove.clear();
    // By index: a follow-up's OnBegin may launch more.
    for (size_t i = 0; i < toStart.size(); ++i) LaunchProcess(toStart[i]);
    toStart.clear();
}

}  // namespace Tallfern::Core::Runtime::Process
