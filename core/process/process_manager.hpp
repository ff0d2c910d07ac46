#pragma once

#include <memory>
#include <vector>

#include "core/process/process.hpp"

namespace Tallfern::Core::Runtime::Process {

// A cooperative scheduler: steps its processes in launch order, removes those that finished or
// were cancelled at the end of the pass and then launches the follow-ups of those that finished.
// The manager shares ownership of every process it runs. Each call into a process is guarded: one
// that throws is logged as an error naming it, and the pass goes on.
class ProcessManager {
  public:
    ProcessManager();
    ProcessManager(const ProcessManager&) = delete;
    ProcessManager& operator=(const ProcessManager&) = delete;

    // Appends at once, so a process launched during a pass is stepped later in that pass. No
    // duplicate check. `process` must not be null.
    void LaunchProcess(std::shared_ptr<Process> process);
    void UpdateProcesses(float dt);
    // Tells processes that have not finished; changes no state.
    void PauseProcesses(bool isPause);

    const std::vector<std::shared_ptr<Process>>& Processes() const { return processes; }

  private:
    void TerminateProcess(std::shared_ptr<Process> process);
    void CancelProcess(const std::shared_ptr<Process>& process);
    void UpdateProcessList();

    std::vector<std::shared_ptr<Process>> processes;
    std::vector<std::shared_ptr<Process>> toRemove;
    std::vector<std::shared_ptr<Process>> toStart;
};

}  // namespace Tallfern::Core::Runtime::Process
