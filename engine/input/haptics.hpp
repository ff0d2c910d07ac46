#pragma once

namespace engine {

// Rumble of the first haptic device that has one. Only a windowed run looks for a device (once, on
// the first request); headless runs and machines without one do nothing and report nothing.
class Haptics {
  public:
    // `strength` in [0, 1], for `milliseconds`; true when a device took it.
    static bool Rumble(float strength, int milliseconds);
};

}  // namespace engine
