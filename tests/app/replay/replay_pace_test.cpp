#include <gtest/gtest.h>

#include <vector>

#include "app/window_replay.hpp"

namespace {

// Frames of an eighth of a second, played in steps of a sixty-fourth: every sum is exact.
constexpr float kStep = 0.125f;
constexpr double kTick = 1.0 / 64;

struct Action {
    SDL_Keycode key;  // 0: let `seconds` pass instead
    double seconds;
};

// The frames a replay steps through the actions, as the window's loop steps them.
int FramesStepped(const std::vector<Action>& actions) {
    app::ReplayPace pace;
    int frames = 0;
    auto step = [&] {
        for (; pace.Due(); ++frames) pace.Stepped(kStep);
    };
    for (const Action& a : actions) {
        if (a.key != 0) {
            EXPECT_TRUE(pace.HandleKey(a.key));
        } else if (a.seconds > 1) {  // one long stall
            pace.Played(a.seconds);
        } else {
            for (double t = 0; t < a.seconds; t += kTick) {
                step();
                pace.Played(kTick);
            }
        }
        step();
    }
    return frames;
}

TEST(ReplayPaceTest, FramesComeAtTheirRecordedPaceAndTheKeysPauseStepAndDoubleIt) {
    const struct {
        const char* name;
        std::vector<Action> actions;
        int frames;
    } cases[] = {
        {"a second at the recorded pace", {{0, 1.0}}, 9},
        {"a second at double speed", {{SDLK_d, 0}, {0, 1.0}}, 17},
        {"half a second, then half at double speed", {{0, 0.5}, {SDLK_d, 0}, {0, 0.5}}, 13},
        {"double speed and back", {{SDLK_d, 0}, {SDLK_d, 0}, {0, 1.0}}, 9},
        {"paused for a second", {{SDLK_SPACE, 0}, {0, 1.0}}, 0},
        {"paused, then half a second", {{SDLK_SPACE, 0}, {0, 1.0}, {SDLK_SPACE, 0}, {0, 0.5}}, 5},
        {"three single frames while paused",
         {{SDLK_SPACE, 0}, {SDLK_RIGHT, 0}, {SDLK_RIGHT, 0}, {0, 1.0}, {SDLK_RIGHT, 0}},
         3},
        {"a single frame pauses", {{0, 0.5}, {SDLK_RIGHT, 0}, {0, 1.0}}, 6},
        {"a stall of five seconds is not made up for", {{0, 5.0}}, 3},
    };
    for (const auto& c : cases) EXPECT_EQ(FramesStepped(c.actions), c.frames) << c.name;
    EXPECT_FALSE(app::ReplayPace().HandleKey(SDLK_a)) << "other keys are the window's";
}

}  // namespace
