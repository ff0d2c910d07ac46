#pragma once

#include "app/command_line.hpp"

namespace app {

// Runs the game with the given options; returns the process exit code.
int Run(const Options& options);

}  // namespace app
