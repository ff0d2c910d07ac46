#pragma once

#include <filesystem>
#include <istream>
#include <ostream>

namespace app {

// --reset-progress: removes the level reached from the preference file `prefs`, keeping the player's
// settings, after the player answers yes on `terminal` (nullptr: there is none to ask on), or at
// once with `yes`. Says what it did on `out`, or why it did nothing on `err`; returns the exit code.
int ResetProgress(const std::filesystem::path& prefs, bool yes, std::istream* terminal, std::ostream& out,
                  std::ostream& err);

}  // namespace app
