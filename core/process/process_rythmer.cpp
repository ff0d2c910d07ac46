/*
 * Steps the manager once a frame with DeltaTime, unless useEngineTime is off.
 */
#include "core/process/process_rythmer.hpp"

#include "engine/time/time.hpp"

namespace Tallfern::Core::Runtime::Process {

void ProcessRythmer::OnFrame() {
    if (useEngineTime) manager.UpdateProcesses(engine::Time::DeltaTime());
}

}  // namespace Tallfern::Core::Runtime::Process
