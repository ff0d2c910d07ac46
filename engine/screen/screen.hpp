#pragma once

namespace engine {

// The screen the game draws to: its size in pixels and its density. The window (or the headless
// runner) keeps it current; anything may read it.
struct Screen {
    static int width;
    static int height;
    static float dpi;
};

}  // namespace engine
