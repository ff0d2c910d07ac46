/*
 * Checks that the static random generator repeats its draws from a seed and keeps them inside the
 * requested ranges.
 */
#include "engine/time/random.hpp"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <set>
#include <vector>

using engine::Random;

namespace {

TEST(RandomTest, SameSeedSameSequence) {
    auto draw = [] {
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(static_cast<float>(Random::Range(0, 1000)));
            out.push_back(Random::Range(-2.0f, 3.0f));
            out.push_back(Random::InsideUnitCircle().x);
        }
        return out;
    };
    // Draws advance state behind the static calls, so a run to be compared needs its own Seed
    // first; without the second Seed(99), draw() would go on from where the first run stopped.
    Random::Seed(99);
    const auto first = draw();
    Random::Seed(99);
    EXPECT_EQ(draw(), first);
    Random::Seed(100);
    EXPECT_NE(draw(), first);
}

TEST(RandomTest, RangesHoldTheirBounds) {
    Random::Seed(5);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The integer maximum is left out, so -3 to 4 gives the seven values -3 to 3; the float
        // overload may return its maximum.
        const int v = Random::Range(-3, 4);
        ASSERT_GE(v, -3);
        ASSERT_LT(v, 4);
        seen.insert(v);
        const float f = Random::Range(1.5f, 2.5f);
        ASSERT_GE(f, 1.5f);
        ASSERT_LE(f, 2.5f);
        ASSERT_LE(glm::length(Random::InsideUnitCircle()), 1.0f + 1e-6f);
    }
    EXPECT_EQ(seen.size(), 7u) << "every integer of the range turns up";
    EXPECT_EQ(Random::Range(5, 5), 5) << "an empty range gives its minimum";
}

}  // namespace
