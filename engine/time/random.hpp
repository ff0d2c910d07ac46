#pragma once

#include <cstdint>
#include <random>

#include "engine/math/math.hpp"

namespace engine {

// The game's one seedable source of random numbers: the same seed gives the same run.
class Random {
  public:
    static void Seed(uint64_t seed);
    // Where the numbers stand, to be taken up again later: a second world seeded and run meanwhile
    // leaves the first one's numbers as they were.
    static std::mt19937_64 State() { return Engine(); }
    static void Restore(const std::mt19937_64& state) { Engine() = state; }
    // Uniform integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // Uniform float in [min, max].
    static float Range(float min, float max);
    // Uniform in [0, 1].
    static float Value();
    // Uniform point inside the unit circle.
    static Vector2 InsideUnitCircle();

  private:
    friend class RandomStream;
    static float ValueOf(std::mt19937_64& engine);
    static std::mt19937_64& Engine();
};

// Numbers of its own, drawn as the game's are, for what must leave the game's alone: an overlay
// that is shown in one run and not in another must not change what the game draws.
class RandomStream {
  public:
    explicit RandomStream(uint64_t seed) : engine(seed) {}
    // Uniform float in [min, max].
    float Range(float min, float max) { return min + (max - min) * Random::ValueOf(engine); }

  private:
    std::mt19937_64 engine;
};

}  // namespace engine
