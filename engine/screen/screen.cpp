/*
 * Holds the size and density of the screen and works out where it lies in a window of another
 * shape. Fit computes a frame, ShowIn makes it current, and Frame reports it.
 */
#include "engine/screen/screen.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

int Screen::width = 540;
int Screen::height = 960;
float Screen::dpi = 160.0f;
ScreenFrame Screen::window;

ScreenFrame ScreenFrame::Fit(int windowWidth, int windowHeight, float aspect) {
    ScreenFrame frame{windowWidth, windowHeight, 0, 0, windowWidth, windowHeight};
    if (aspect <= 0 || windowWidth <= 0 || windowHeight <= 0) return frame;
    // A window too wide keeps its full height and gets bars at the sides: 1920 by 1080 with aspect
    // 0.5625 gives width 608 and x 656.
    if (static_cast<float>(windowWidth) > static_cast<float>(windowHeight) * aspect) {
        frame.width = std::min(windowWidth, static_cast<int>(std::lround(static_cast<float>(windowHeight) * aspect)));
        frame.x = (windowWidth - frame.width) / 2;
    } else {
        frame.height = std::min(windowHeight, static_cast<int>(std::lround(static_cast<float>(windowWidth) / aspect)));
        frame.y = (windowHeight - frame.height) / 2;
    }
    return frame;
}

Vector2 ScreenFrame::ToScreen(Vector2 windowPoint) const {
    return windowPoint - Vector2(static_cast<float>(x), static_cast<float>(y));
}

bool ScreenFrame::Contains(Vector2 windowPoint) const {
    const Vector2 p = ToScreen(windowPoint);
    return p.x >= 0 && p.y >= 0 && p.x <= static_cast<float>(width) && p.y <= static_cast<float>(height);
}

void Screen::ShowIn(const ScreenFrame& frame) {
    window = frame;
    width = frame.width;
    height = frame.height;
}

// The width and height stay, so Frame then reports a window of the last size.
void Screen::LeaveWindow() {
    window = {};
}

ScreenFrame Screen::Frame() {
    if (window.windowWidth <= 0) return {width, height, 0, 0, width, height};
    return window;
}

}  // namespace engine
