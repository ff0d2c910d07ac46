#pragma once

#include <string_view>
#include <vector>

#include "engine/input/touch_listener.hpp"
#include "engine/math/math.hpp"
#include "engine/scene/ref.hpp"
#include "engine/scene/world.hpp"

namespace engine {

class Button;
class Graphic;

// Delivers touches to the UI. A touch is tested against the graphics that show, topmost (last
// drawn) first: the first raycast target whose rectangle holds the point and whose object's raycast
// filters all accept it catches the touch. A finger that goes down and comes up on the same button
// (on a raycast target of the button's object or of an object below it) presses it.
//
// It hears every finger of the world's touch input and answers its over-the-UI question, so a
// finger that starts on the UI does not reach gameplay. Tests and scripts may call the pointer entry
// points directly.
class EventSystem final : public WorldSystem, public TouchListener {
  public:
    static constexpr SystemPlace kPlace = SystemPlace::UiEvents;
    EventSystem();

    static EventSystem& Of(World& world) { return world.GetOrAddSystem<EventSystem>(); }

    // The graphic that catches a touch at the screen point; nullptr when the touch reaches no UI.
    Graphic* Raycast(Vector2 screenPoint);
    bool IsPointerOverUi(Vector2 screenPoint) { return Raycast(screenPoint) != nullptr; }

    void PointerDown(Vector2 screenPoint, int finger = 0);
    void PointerUp(Vector2 screenPoint, int finger = 0);
    // Taps the button on the scene object of that name at its centre, as a finger would: true when
    // that button was pressed (false when there is none, it cannot be pressed, or something above it
    // takes the tap).
    bool Click(std::string_view objectName);

    void OnFingerDown(const Finger& finger) override { PointerDown(finger.screenPosition, finger.index); }
    void OnFingerUp(const Finger& finger) override { PointerUp(finger.screenPosition, finger.index); }
    // The interface answers while the game is paused: the settings still open.
    bool HearsWhilePaused() const override { return true; }

  private:
    struct Press {
        int finger;
        Ref<Button> button;
    };

    Button* ButtonAt(Vector2 screenPoint);
    bool Accepts(Graphic& graphic, Vector2 screenPoint);

    World& world;
    std::vector<Press> presses;
};

}  // namespace engine
