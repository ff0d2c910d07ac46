/*
 * Plays a whole game with a fixed random seed and reads the boss's cry sounds out of the trace. It
 * checks that three takes appear under one clip name and that a second run repeats the first
 * exactly.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/game/game_fixture.hpp"
#include "engine/time/random.hpp"

namespace game_test {
namespace {

class CryTakesTest : public GameFixture {
  protected:
    // The whole trace of a fresh game whose boss is hit `hits` times, then a taunt's worth of time.
    std::vector<nlohmann::json> HitGame(int hits) {
        // A new world, an empty trace and a reseed before the load keep each call independent of
        // the one before; the comparison of two runs rests on this.
        world = std::make_unique<engine::World>();
        trace.clear();
        engine::Random::Seed(1234);
        StartAndLoad();
        for (int i = 0; i < hits; ++i) {
            Boss().TakeDamage(1, false, false);
            Frames(3);
        }
        Seconds(4);
        return trace;
    }
};

TEST_F(CryTakesTest, HitsCryAllThreeTakesUnderOneNameAndTheSameSeedHearsTheSame) {
    const std::vector<nlohmann::json> first = HitGame(24);
    std::vector<std::string> takes;
    for (const auto& line : first)
        if (line.value("event", "") == "sound" && line.value("clip", "") == "BossLa")
            takes.push_back(line.at("take"));
    ASSERT_EQ(takes.size(), 24u);
    EXPECT_EQ(std::set<std::string>(takes.begin(), takes.end()),
              (std::set<std::string>{"BossLa", "BossLa2", "BossLa3"}));

    EXPECT_EQ(HitGame(24), first) << "the same seed gives the same trace";
}

}  // namespace
}  // namespace game_test
