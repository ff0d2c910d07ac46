/*
 * Mouse and finger events from SDL become numbered fingers that listeners hear about once a frame.
 * HandleSdlEvent converts positions, matches each event to a Contact and queues it in `pending`;
 * Inject puts events in the same queue without a Contact. ReadInput then drains the queue, keeps
 * the fingers that are down in `held`, and calls listeners through Dispatch. So `contacts` and
 * `indicesInUse` follow events as they arrive, while `held` follows what has been delivered.
 * Listeners may be added or removed, and events injected, from inside a handler.
 */
#include "engine/input/touch_input.hpp"

#include <SDL_video.h>

#include <algorithm>
#include <exception>
#include <string>

#include "engine/log/log.hpp"
#include "engine/screen/screen.hpp"

namespace engine {
namespace {

// SDL reports the mouse in window points with y down; the window is in pixels with y up, and the two
// differ on high-density displays.
Vector2 MouseToWindow(Uint32 windowId, int x, int y) {
    // With 800x600 points on 1600x1200 pixels both scales are 2, so the point (100, 50) becomes
    // (200, 1200 - 100 = 1100). An unknown window or an empty size leaves the scale at 1.
    const ScreenFrame frame = Screen::Frame();
    float scaleX = 1;
    float scaleY = 1;
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (width > 0 && height > 0) {
            scaleX = static_cast<float>(frame.windowWidth) / static_cast<float>(width);
            scaleY = static_cast<float>(frame.windowHeight) / static_cast<float>(height);
        }
    }
    return {static_cast<float>(x) * scaleX,
            static_cast<float>(frame.windowHeight) - static_cast<float>(y) * scaleY};
}

Vector2 TouchToWindow(const SDL_TouchFingerEvent& e) {
    const ScreenFrame frame = Screen::Frame();
    // SDL gives finger positions as fractions of the window with y down: y 0.25 in a window 1200
    // pixels high becomes 900.
    return {e.x * static_cast<float>(frame.windowWidth), (1.0f - e.y) * static_cast<float>(frame.windowHeight)};
}

// Beside the screen, in the window's margin, a finger is held at the screen's edge.
Vector2 ToScreen(Vector2 windowPoint) {
    const ScreenFrame frame = Screen::Frame();
    return glm::clamp(frame.ToScreen(windowPoint), Vector2(0),
                      Vector2(static_cast<float>(frame.width), static_cast<float>(frame.height)));
}

// Only the screen is the game's: a press in the window's margin starts nothing.
bool OnScreen(Vector2 windowPoint) {
    return Screen::Frame().Contains(windowPoint);
}

}  // namespace

// Adding a listener again changes which fingers it hears and keeps its place in the order.
void TouchInput::AddListener(TouchListener& listener, bool allFingers) {
    for (Entry& entry : listeners) {
        if (entry.listener == &listener) {
            entry.allFingers = allFingers;
            return;
        }
    }
    // The cast gives null for a listener that is not a Component; Dispatch tells the two kinds
    // apart by the handle. HearsWhilePaused is asked here once, so a later change of its answer
    // goes unnoticed.
    listeners.push_back({&listener, Ref<Component>(dynamic_cast<Component*>(&listener)), allFingers,
                         listener.HearsWhilePaused()});
}

void TouchInput::RemoveListener(TouchListener& listener) {
    for (Entry& entry : listeners)
        if (entry.listener == &listener) entry.listener = nullptr;
    // Dispatch walks the list by index up to a count taken at its start. Erasing now would shift
    // entries under it, so the entry is just emptied and swept when the outermost Dispatch ends.
    if (dispatchDepth > 0) {
        listenersRemoved = true;
    } else {
        std::erase_if(listeners, [](const Entry& entry) { return entry.listener == nullptr; });
    }
}

void TouchInput::Inject(TouchPhase phase, int fingerIndex, Vector2 screenPoint) {
    Queue(phase, fingerIndex, screenPoint);
}

void TouchInput::Queue(TouchPhase phase, int index, Vector2 point) {
    // Indices are taken when the event arrives, so a finger that goes down before an earlier one's
    // up is delivered still gets an index of its own.
    const auto used = std::find(indicesInUse.begin(), indicesInUse.end(), index);
    // A second Down for an index in use is queued all the same; ReadInput takes it as a move.
    if (phase == TouchPhase::Down && used == indicesInUse.end()) indicesInUse.push_back(index);
    if (phase == TouchPhase::Up && used != indicesInUse.end()) indicesInUse.erase(used);
    pending.push_back({phase, index, point});
}

int TouchInput::FreeIndex() const {
    // The lowest free index: with 0 and 2 in use, the next finger is 1.
    int index = 0;
    while (std::find(indicesInUse.begin(), indicesInUse.end(), index) != indicesInUse.end()) ++index;
    return index;
}

TouchInput::Contact* TouchInput::FindContact(bool mouse, SDL_TouchID touch, SDL_FingerID finger) {
    // The mouse matches by its flag alone, so it is one contact whatever the ids. The pointer
    // returned holds until `contacts` changes.
    for (Contact& c : contacts)
        if (c.mouse == mouse && (mouse || (c.touch == touch && c.finger == finger))) return &c;
    return nullptr;
}

void TouchInput::ContactDown(bool mouse, SDL_TouchID touch, SDL_FingerID finger, Vector2 point) {
    // A repeated down for a contact we know becomes a move, so one finger never holds two indices.
    if (FindContact(mouse, touch, finger)) {
        ContactMoved(mouse, touch, finger, point);
        return;
    }
    const int index = FreeIndex();
    contacts.push_back({mouse, touch, finger, index, point});
    Queue(TouchPhase::Down, index, point);
}

void TouchInput::ContactMoved(bool mouse, SDL_TouchID touch, SDL_FingerID finger, Vector2 point) {
    Contact* contact = FindContact(mouse, touch, finger);
    // Mouse motion with no button held ends here, as do moves of a finger that went down in the
    // margin.
    if (!contact) return;
    contact->last = point;
    Queue(TouchPhase::Move, contact->index, point);
}

void TouchInput::ContactUp(bool mouse, SDL_TouchID touch, SDL_FingerID finger, Vector2 point) {
    Contact* contact = FindContact(mouse, touch, finger);
    if (!contact) return;
    // Queued before the erase, because `contact` points into the vector.
    Queue(TouchPhase::Up, contact->index, point);
    contacts.erase(contacts.begin() + (contact - contacts.data()));
}

void TouchInput::HandleSdlEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // SDL also reports touches as a mouse; the touch events already carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            const Vector2 at = MouseToWindow(e.button.windowID, e.button.x, e.button.y);
            // Kept up to date for presses in the margin too, where ToScreen holds it at the edge.
            mousePosition = ToScreen(at);
            if (e.type == SDL_MOUSEBUTTONDOWN) {
                if (OnScreen(at)) ContactDown(true, 0, 0, mousePosition);
            } else {
                // No OnScreen test for a release: a finger that went down on the screen must lift
                // wherever it ends up.
                ContactUp(true, 0, 0, mousePosition);
            }
            return;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            mousePosition = ToScreen(MouseToWindow(e.motion.windowID, e.motion.x, e.motion.y));
            ContactMoved(true, 0, 0, mousePosition);
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // With the mouse-as-touch hint SDL repeats the mouse as a finger; the mouse is already one.
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;
            const Vector2 at = TouchToWindow(e.tfinger);
            const Vector2 point = ToScreen(at);
            if (e.type == SDL_FINGERDOWN) {
                if (OnScreen(at)) ContactDown(false, e.tfinger.touchId, e.tfinger.fingerId, point);
            } else if (e.type == SDL_FINGERMOTION) {
                ContactMoved(false, e.tfinger.touchId, e.tfinger.fingerId, point);
            } else {
                ContactUp(false, e.tfinger.touchId, e.tfinger.fingerId, point);
            }
            return;
        }
        case SDL_WINDOWEVENT:
            // Ups that happen while another window has focus never reach us: lift every finger now.
            if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return;
            // Each finger lifts at its last known point. Should its real up still arrive, it finds
            // no contact and is dropped.
            for (const Contact& c : contacts) Queue(TouchPhase::Up, c.index, c.last);
            contacts.clear();
            return;
        default:
            return;
    }
}

// The order within a frame is: downs owed from a pause, the queued events, then one update for
// each finger still held. A finger that went down this frame gets its update in the same frame.
void TouchInput::ReadInput(World& world) {
    const bool paused = world.ApplicationPaused();
    // Back from a pause: those deaf in it hear of the fingers that went down meanwhile.
    if (!paused) {
        for (size_t i = 0; i < held.size(); ++i) {
            if (held[i].downHeardByAll) continue;
            held[i].downHeardByAll = true;
            // The down carries the finger's present position, not the one where it went down
            // during the pause.
            const Held down = held[i];
            Dispatch(world, &TouchListener::OnFingerDown, "finger down", down, Audience::DeafWhilePaused);
        }
    }
    const Audience now = paused ? Audience::HearingWhilePaused : Audience::All;
    // Events a listener injects now wait for the next frame.
    std::swap(pending, delivering);
    for (const Event& e : delivering) {
        // Called for each event taken from the queue, even one that then changes nothing, such as
        // an up for a finger not held.
        if (onDelivered) onDelivered(e.phase, e.index, e.point);
        auto it =
            std::find_if(held.begin(), held.end(), [&e](const Held& h) { return h.finger.index == e.index; });
        switch (e.phase) {
            case TouchPhase::Down: {
                // An index already held gets no second OnFingerDown; its position moves instead.
                if (it != held.end()) {
                    it->finger.screenPosition = e.point;
                    break;
                }
                // Decided once, at the down: a finger that starts on the UI and slides off it
                // keeps its flag, and with ignoreFingersOverUi set it stays hidden until it lifts
                // from listeners not asking for all fingers.
                const bool overUi = isOverUi && isOverUi(e.point);
                const Held down{{e.index, e.point, overUi}, !(ignoreFingersOverUi && overUi), !paused};
                // Inserted before the first higher index, so `held` stays sorted and updates go
                // out in index order: 1 goes between 0 and 2.
                held.insert(std::find_if(held.begin(), held.end(),
                                         [&e](const Held& h) { return h.finger.index > e.index; }),
                            down);
                Dispatch(world, &TouchListener::OnFingerDown, "finger down", down, now);
                break;
            }
            case TouchPhase::Move:
                // Nothing is dispatched here. Several moves in one frame end in a single update at
                // the last position.
                if (it != held.end()) it->finger.screenPosition = e.point;
                break;
            case TouchPhase::Up:
                if (it != held.end()) {
                    // Copied and taken out of `held` first, so the finger is gone by the time
                    // handlers run and gets no update this frame.
                    Held up = *it;
                    up.finger.screenPosition = e.point;
                    held.erase(it);
                    // The up goes to those the down was sent to. A finger that went down before
                    // the pause lifts for all, even during it; one that came and went within the
                    // pause stays unknown to the listeners deaf in it.
                    Dispatch(world, &TouchListener::OnFingerUp, "finger up", up,
                             up.downHeardByAll ? Audience::All : Audience::HearingWhilePaused);
                }
                break;
        }
    }
    // Left empty for the swap of the next frame, which makes it the new `pending`.
    delivering.clear();
    for (size_t i = 0; i < held.size(); ++i) {
        const Held update = held[i];
        Dispatch(world, &TouchListener::OnFingerUpdate, "finger update", update, now);
    }
}

void TouchInput::Dispatch(World& world, Handler handler, const char* step, const Held& finger,
                          Audience audience) {
    ++dispatchDepth;
    // Listeners added meanwhile hear from the next event on.
    const size_t count = listeners.size();
    for (size_t i = 0; i < count; ++i) {
        // A copy, since a handler that adds a listener may make the vector move its entries.
        const Entry entry = listeners[i];
        if (!entry.listener || !(entry.allFingers || finger.toGameplay)) continue;
        // Audience::All lets everyone through; the other two pick the entries whose stored answer
        // matches.
        if (audience != Audience::All && entry.hearsWhilePaused != (audience == Audience::HearingWhilePaused))
            continue;
        TouchListener* listener = entry.listener;
        auto call = [&] { (listener->*handler)(finger.finger); };
        // A listener that was a Component when added is reached through its Ref: if Get finds
        // none, the raw listener pointer is left alone and the entry is skipped.
        if (entry.component.GetHandle() != Handle{}) {
            if (Component* component = entry.component.Get()) world.Guard(*component, step, call);
            continue;
        }
        // Other listeners have no Guard, so an exception is caught and logged here and the
        // remaining listeners still hear the event.
        try {
            call();
        } catch (const std::exception& ex) {
            Log::Error(std::string("Touch listener failed on ") + step + ": " + ex.what());
        } catch (...) {
            Log::Error(std::string("Touch listener failed on ") + step + ": unknown exception");
        }
    }
    // A handler may cause a nested Dispatch, so the sweep waits for depth 0, when no loop is
    // walking the list.
    if (--dispatchDepth == 0 && listenersRemoved) {
        std::erase_if(listeners, [](const Entry& entry) { return entry.listener == nullptr; });
        listenersRemoved = false;
    }
}

}  // namespace engine
