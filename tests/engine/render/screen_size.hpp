#pragma once

#include "engine/screen/screen.hpp"

namespace render_test {

// Sets the screen for one test and puts the old one back.
class ScreenSize {
  public:
    ScreenSize(int width, int height, float dpi = 160)
        : oldWidth(engine::Screen::width), oldHeight(engine::Screen::height), oldDpi(engine::Screen::dpi) {
        engine::Screen::width = width;
        engine::Screen::height = height;
        engine::Screen::dpi = dpi;
    }
    ~ScreenSize() {
        engine::Screen::width = oldWidth;
        engine::Screen::height = oldHeight;
        engine::Screen::dpi = oldDpi;
    }
    ScreenSize(const ScreenSize&) = delete;
    ScreenSize& operator=(const ScreenSize&) = delete;

  private:
    int oldWidth, oldHeight;
    float oldDpi;
};

}  // namespace render_test
