#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Tallfern::Core::Runtime::Process {

enum class ProcessState : int {
    CREATED = 0,
    STARTED = 1,
    // Finished normally: the manager runs its termination, removes it and starts its attached processes.
    TERMINATED = 2,
    // Abandoned: removed without termination; its attached processes never start.
    CANCELLED = 3,
};

using OnTerminateCallback = std::function<void()>;

// A unit of work stepped by a ProcessManager until it sets itself TERMINATED or CANCELLED.
class Process {
  public:
    virtual ~Process() = default;

    virtual void Update(float dt) = 0;
    // Each process honours its own pause in Update: the manager keeps stepping it.
    virtual void Pause(bool isPause) = 0;
    virtual void OnBegin() = 0;
    // Called when the manager finds the process TERMINATED, before its callback.
    virtual void OnTerminate() = 0;

    void Start();
    void InvokeTerminateCallback();

    ProcessState State() const { return state; }
    // Launched, in order, when this process terminates normally.
    const std::vector<std::shared_ptr<Process>>& Attached() const { return attached; }
    void Attach(std::shared_ptr<Process> next) { attached.push_back(std::move(next)); }
    void SetTerminateCallback(OnTerminateCallback callback) { terminateCallback = std::move(callback); }

  protected:
    void SetState(ProcessState value) { state = value; }

  private:
    OnTerminateCallback terminateCallback;
    ProcessState state = ProcessState::CREATED;
    std::vector<std::shared_ptr<Process>> attached;
};

}  // namespace Tallfern::Core::Runtime::Process
