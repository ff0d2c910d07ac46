#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/log/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/time/random.hpp"

namespace testing_support {

// A fresh world with a fixed frame time, a seeded random source and the log captured.
class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;

    EngineFixture() { engine::Random::Seed(1234); }

    engine::World& World() { return *world; }
    void RunFrames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) world->Frame(dt);
    }
    // Runs frames until the condition holds; false when it did not within maxFrames.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = 1000, float dt = kDt) {
        for (int i = 0; i < maxFrames; ++i) {
            if (condition()) return true;
            world->Frame(dt);
        }
        return condition();
    }
    double Now() const { return world->Clock().gameTime; }

    engine::LogCapture log;
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
};

}  // namespace testing_support
