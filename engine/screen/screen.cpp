/*
 * Sets the portrait size and density that hold until overwritten.
 */
#include "engine/screen/screen.hpp"

namespace engine {

int Screen::width = 540;
int Screen::height = 960;
float Screen::dpi = 160.0f;

}  // namespace engine
