#pragma once

namespace engine {

// SIGINT, SIGTERM and SIGHUP (a closed terminal) as a request to quit, which the frame loop turns into
// World::Quit() so a closing game still saves. A second signal while the first is pending ends the process at
// once. SIGPIPE is ignored, so a closed pipe shows as the write error it is.
class QuitSignal {
  public:
    static void Install();
    static bool Raised();
    static void Reset();
};

}  // namespace engine
