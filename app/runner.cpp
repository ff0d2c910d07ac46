#include "app/runner.hpp"

#include <cstdio>

#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"

namespace app {

int Run(const Options& options) {
    engine::World world;
    engine::Random::Seed(options.seed);
    const float dt = options.fixedDt.value_or(1.0f / 60.0f);
    // Until the window exists every run is headless; with no limit it runs three seconds.
    long frames = options.frames.value_or(-1);
    if (frames < 0) frames = static_cast<long>(options.seconds.value_or(3.0) / dt + 0.5);
    for (long i = 0; i < frames && !world.QuitRequested(); ++i) world.Frame(dt);
    world.Quit();
    std::printf("boss-arena: ran %lu frames headless (%.3f s of game time, %d objects)\n",
                static_cast<unsigned long>(world.Clock().frameCount), world.Clock().gameTime,
                world.ObjectCount());
    return 0;
}

}  // namespace app
