/*
 * Asks for rumble while SDL video is not initialised and checks that both calls return false and
 * leave the haptic subsystem unstarted.
 */
#include "engine/input/haptics.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

TEST(Haptics, RumbleWithoutAWindowTouchesNoDevice) {
    ASSERT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    EXPECT_FALSE(engine::Haptics::Rumble(1.0f, 200));
    EXPECT_FALSE(engine::Haptics::Rumble(-3.0f, -1));
    EXPECT_EQ(SDL_WasInit(SDL_INIT_HAPTIC), 0u);
}

}  // namespace
