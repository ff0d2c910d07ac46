#pragma once

namespace engine {
class World;
}

namespace app {

// A lit stand-in scene until the arena exists: coloured shapes on a ground plane, a title, sparks
// and a lightning bolt, seen from a camera at negative z. A finger down throws a ball that knocks
// when it hits; the button at the bottom ("ResetButton") clears the balls.
void BuildTestScene(engine::World& world);

}  // namespace app
