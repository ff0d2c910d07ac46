#pragma once

#include "engine/math/math.hpp"

namespace engine {

// Where the screen lies in the window that shows it, in the window's pixels from its bottom left.
struct ScreenFrame {
    int windowWidth = 0;
    int windowHeight = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    // A window of this size shows a screen of `aspect` (width over height), as large as fits, in
    // its middle; with `aspect` 0 the screen is the whole window.
    static ScreenFrame Fit(int windowWidth, int windowHeight, float aspect);
    // A point of the window, in pixels from its bottom left, as a point of the screen.
    Vector2 ToScreen(Vector2 windowPoint) const;
    // Its edges included.
    bool Contains(Vector2 windowPoint) const;

    bool operator==(const ScreenFrame&) const = default;
};

// The screen the game draws to: its size in pixels and its density. The window (or the headless
// runner) keeps it current; anything may read it.
struct Screen {
    static int width;
    static int height;
    static float dpi;

    // The screen is shown in a window, in the frame's place and at its size.
    static void ShowIn(const ScreenFrame& frame);
    // It has no window any more.
    static void LeaveWindow();
    // Its place in its window; a screen with no window is the whole of a window its own size.
    static ScreenFrame Frame();

  private:
    static ScreenFrame window;
};

}  // namespace engine
