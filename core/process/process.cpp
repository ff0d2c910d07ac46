/*
 * Start sets STARTED before OnBegin, so a process may already finish or cancel itself there.
 */
#include "core/process/process.hpp"

namespace Tallfern::Core::Runtime::Process {

void Process::Start() {
    state = ProcessState::STARTED;
    OnBegin();
}

void Process::InvokeTerminateCallback() {
    if (terminateCallback) terminateCallback();
}

}  // namespace Tallfern::Core::Runtime::Process
