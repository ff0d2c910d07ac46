/*
 * Checks how a level record counts shots and hits for each weapon and times the fight from the
 * first hit to the kill, how that time earns stars against a par, and how a result picks the
 * better of two times.
 */
#include "vocab/level_record.hpp"

#include <gtest/gtest.h>

namespace {

TEST(LevelRecord, CountsByWeaponFromTheFirstHitToTheKill) {
    LevelRecord record;
    record.Shot(WeaponType::Ak);  // a miss before any hit: counted, but the clock has not started
    record.Shot(WeaponType::Ak);
    record.Hit(WeaponType::Ak, 2.5);
    record.Shot(WeaponType::Rocket);
    record.Hit(WeaponType::Rocket, 4.0);
    EXPECT_FALSE(record.Seconds().has_value()) << "no time before the kill";
    record.Kill(7.25);
    record.Shot(WeaponType::Ak);  // on the dead boss
    record.Hit(WeaponType::Ak, 8.0);
    record.Kill(9.0);

    EXPECT_TRUE(record.Killed());
    // The time is 7.25 - 2.5 = 4.75; the second kill at 9.0 would have made it 6.5.
    EXPECT_DOUBLE_EQ(*record.Seconds(), 4.75);
    const auto& by = record.ByWeapon();
    EXPECT_EQ(by[static_cast<size_t>(WeaponType::Ak)].shots, 2);
    EXPECT_EQ(by[static_cast<size_t>(WeaponType::Ak)].hits, 1);
    EXPECT_EQ(by[static_cast<size_t>(WeaponType::Rocket)].shots, 1);
    EXPECT_EQ(by[static_cast<size_t>(WeaponType::Rocket)].hits, 1);
    EXPECT_EQ(by[static_cast<size_t>(WeaponType::Pistol)].shots, 0);

    // Start also forgets the first hit, otherwise the kill at 3.0 below would give 0.5 instead of
    // 0.
    record.Start();
    EXPECT_FALSE(record.Killed());
    EXPECT_EQ(record.ByWeapon()[static_cast<size_t>(WeaponType::Ak)].shots, 0);
    record.Kill(3.0);
    EXPECT_DOUBLE_EQ(*record.Seconds(), 0) << "a kill with no hit before it took no time";
}

// Up to par gives three stars, up to twice par gives two and beyond that one; both limits are
// inclusive, as 12 and 24 against 12 show.
TEST(LevelRecord, StarsByTimeAgainstPar) {
    const struct {
        double seconds, par;
        int stars;
    } cases[] = {{5, 12, 3},    {12, 12, 3},  {12.01, 12, 2}, {24, 12, 2},
                 {24.5, 12, 1}, {300, 12, 1}, {0, 1, 3}};
    for (const auto& c : cases)
        EXPECT_EQ(StarsFor(c.seconds, c.par), c.stars) << c.seconds << " against " << c.par;
}

TEST(LevelRecord, TheBestIsTheLowerOfTheKeptAndThisKill) {
    LevelResult result;
    // 8.3004 s is 8300.4 ms, which becomes the whole number 8300.
    result.seconds = 8.3004;
    EXPECT_EQ(result.Ms(), 8300);
    EXPECT_EQ(result.BestMs(), 8300);
    result.previousBestMs = 7000;
    EXPECT_EQ(result.BestMs(), 7000);
    result.previousBestMs = 9000;
    EXPECT_EQ(result.BestMs(), 8300);
}

}  // namespace
