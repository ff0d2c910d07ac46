#pragma once

#include <SDL_touch.h>

#include <functional>
#include <vector>

#include "engine/input/sdl_event_sink.hpp"
#include "engine/input/touch_listener.hpp"
#include "engine/math/math.hpp"
#include "engine/scene/world.hpp"

namespace engine {

// Fingers from the left mouse button and from touch screens. Events gathered between frames are
// delivered in order in the frame's input step: finger-downs and finger-ups as they came, then a
// finger-update for every finger still held (one that went down this frame included).
class TouchInput final : public WorldSystem, public SdlEventSink {
  public:
    static constexpr SystemPlace kPlace = SystemPlace::Input;
    // A finger that starts over a UI element reaches only listeners that take all fingers, for its
    // whole life, wherever it moves.
    bool ignoreFingersOverUi = true;
    // Whether a screen point lies over a UI element; set by the UI.
    std::function<bool(Vector2 screenPoint)> isOverUi;
    // Hears every finger event as the frame delivers it, before any listener (a session recorder).
    std::function<void(TouchPhase phase, int fingerIndex, Vector2 screenPoint)> onDelivered;

    // A listener that is not a component must be removed before it dies; a component is skipped once
    // destroyed. Adding one already added only updates allFingers.
    void AddListener(TouchListener& listener, bool allFingers = false);
    // Safe from inside a listener's call: a removed listener hears nothing more.
    void RemoveListener(TouchListener& listener);

    // Queues a finger event as if the screen had reported it (used by the input script and tests).
    void Inject(TouchPhase phase, int fingerIndex, Vector2 screenPoint);
    // Where the mouse pointer last was, finger or not.
    Vector2 MousePosition() const { return mousePosition; }

    void HandleSdlEvent(const SDL_Event& e) override;
    void ReadInput(World& world) override;

  private:
    struct Event {
        TouchPhase phase;
        int index;
        Vector2 point;
    };
    struct Contact {  // a mouse button or a touch-screen finger that is down
        bool mouse;
        SDL_TouchID touch;
        SDL_FingerID finger;
        int index;
        Vector2 last;
    };
    struct Held {
        Finger finger;
        bool toGameplay;
        bool downHeardByAll = true;  // false while the listeners deaf in a pause have not heard it
    };
    struct Entry {
        TouchListener* listener;
        Ref<Component> component;  // empty when the listener is not one
        bool allFingers;
        bool hearsWhilePaused;
    };
    using Handler = void (TouchListener::*)(const Finger&);
    // Which listeners an event reaches, by whether they hear while paused.
    enum class Audience { All, HearingWhilePaused, DeafWhilePaused };

    void Queue(TouchPhase phase, int index, Vector2 point);
    void ContactDown(bool mouse, SDL_TouchID touch, SDL_FingerID finger, Vector2 point);
    void ContactMoved(bool mouse, SDL_TouchID touch, SDL_FingerID finger, Vector2 point);
    void ContactUp(bool mouse, SDL_TouchID touch, SDL_FingerID finger, Vector2 point);
    Contact* FindContact(bool mouse, SDL_TouchID touch, SDL_FingerID finger);
    int FreeIndex() const;
    void Dispatch(World& world, Handler handler, const char* step, const Held& held,
                  Audience audience = Audience::All);

    std::vector<Event> pending;
    std::vector<Event> delivering;
    std::vector<Contact> contacts;
    std::vector<int> indicesInUse;
    std::vector<Held> held;  // by finger index
    std::vector<Entry> listeners;
    int dispatchDepth = 0;
    bool listenersRemoved = false;
    Vector2 mousePosition{};
};

}  // namespace engine
