#pragma once

#include "core/process/process_manager.hpp"
#include "engine/scene/component.hpp"

namespace Tallfern::Core::Runtime::Process {

// Drives its own ProcessManager from the frame loop with the engine's scaled frame time.
class ProcessRythmer : public engine::Component {
  public:
    ProcessRythmer() = default;
    // A copy drives a manager of its own.
    ProcessRythmer(const ProcessRythmer& other) : Component(other), useEngineTime(other.useEngineTime) {}

    void OnFrame() override;

    // The member function shares the type's name, so the type is spelt `class ProcessManager` here.
    class ProcessManager& ProcessManager() {
        return manager;
    }

    // When false the owner of the manager steps it with a time step of its own.
    bool useEngineTime = true;

  private:
    class ProcessManager manager;
};

}  // namespace Tallfern::Core::Runtime::Process
