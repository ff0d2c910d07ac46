#pragma once

#include <SDL_events.h>

namespace engine {

// A world system that wants the window's raw SDL events. The windowed frame loop hands each event,
// once, to every such system in the order they were added, before the frame's input step.
class SdlEventSink {
  public:
    virtual ~SdlEventSink() = default;
    virtual void HandleSdlEvent(const SDL_Event& e) = 0;
};

}  // namespace engine
