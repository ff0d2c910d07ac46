#pragma once

#include "engine/math/math.hpp"

namespace engine {

// A finger on the screen, as listeners see it.
struct Finger {
    int index = 0;               // the lowest index free when it went down: 0, 1, 2 ...
    Vector2 screenPosition{};    // pixels, origin bottom left
    bool startedOverUi = false;  // it went down over a UI element
};

class TouchListener {
  public:
    virtual ~TouchListener() = default;
    virtual void OnFingerDown(const Finger&) {}
    // Every frame for every held finger, moved or not.
    virtual void OnFingerUpdate(const Finger&) {}
    virtual void OnFingerUp(const Finger&) {}
    // Whether it hears fingers while the application is paused, as the interface does. One that
    // does not hears nothing then: a finger that goes down in the pause reaches it at the resume,
    // if still held, and one it heard go down still reaches it when lifted.
    // Asked once, when it is added.
    virtual bool HearsWhilePaused() const { return false; }
};

enum class TouchPhase { Down, Move, Up };

}  // namespace engine
