#include "engine/time/random.hpp"

#include <cmath>
#include <numbers>

namespace engine {

std::mt19937_64& Random::Engine() {
    static std::mt19937_64 engine(0);
    return engine;
}

void Random::Seed(uint64_t seed) {
    Engine().seed(seed);
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Drawn by hand rather than with a std distribution so that a seed replays the same way
    // whatever the standard library.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
    const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Engine()();
    while (r >= limit);
    return static_cast<int>(min + static_cast<int64_t>(r % span));
}

float Random::ValueOf(std::mt19937_64& engine) {
    // 24 random bits give every float in [0, 1] on an even grid.
    return static_cast<float>(engine() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::Value() {
    return ValueOf(Engine());
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

Vector2 Random::InsideUnitCircle() {
    const float angle = Value() * 2.0f * std::numbers::pi_v<float>;
    const float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
