// tools/balance on the built game and a copy of the shipped data with a small boss: the weapons
// whose every shot is a hit must kill exactly when their data says, and the verdict must name what
// misses the targets.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/game_binary.hpp"

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

fs::path BalanceBinary() {
    return e2e::GameBinary().parent_path().parent_path() / "tools" / "balance";
}

// The cells of the row of `weapon` under "## Level <level>".
std::vector<std::string> Row(const std::string& table, int level, const std::string& weapon) {
    const size_t section = table.find("## Level " + std::to_string(level) + " ");
    if (section == std::string::npos) return {};
    const size_t row = table.find("\n| " + weapon + " |", section);
    if (row == std::string::npos) return {};
    std::istringstream line(table.substr(row + 1, table.find('\n', row + 1) - row - 1));
    std::vector<std::string> cells;
    for (std::string cell; std::getline(line, cell, '|');) {
        const size_t a = cell.find_first_not_of(' '), b = cell.find_last_not_of(' ');
        if (a != std::string::npos) cells.push_back(cell.substr(a, b - a + 1));
    }
    return cells;
}

class BalanceTest : public e2e::FolderTest {};

TEST_F(BalanceTest, HitEveryShotWeaponsKillWhenTheirDataSaysAndTheVerdictNamesWhatMisses) {
    ASSERT_TRUE(fs::exists(BalanceBinary())) << BalanceBinary() << " is not built";
    const char* source = std::getenv("BOSS_ARENA_SOURCE");
    ASSERT_NE(source, nullptr);
    fs::copy(fs::path(source) / "assets" / "data", dir / "data");
    Write("data/LevelData.json", R"({"BossHp": [120, 240]})");
    Write("data/WeaponData_Ak.json", R"({"damage": 12, "fireRate": 0.1, "weaponType": "Ak"})");
    Write("data/WeaponData_Pistol.json", R"({"damage": 20, "fireRate": 0.3, "weaponType": "Pistol"})");
    Write("data/WeaponData_Fire.json", R"({"damage": 6, "fireRate": 0.1, "weaponType": "Fire"})");
    Write("data/WeaponData_Electric.json", R"({"damage": 80, "fireRate": 0.6, "weaponType": "Electric"})");

    const e2e::Outcome run =
        e2e::RunCommand(e2e::Quote(BalanceBinary()) + " " + e2e::Quote(e2e::GameBinary()) + " " +
                        Path("data") + " " + Path("balance.md") + " 1 4");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    EXPECT_THAT(run.out, HasSubstr("(32 runs); outside the targets"));
    const std::string table = Read("balance.md");

    // Shots that always hit: the first after the lead-in, then one each interval (a zap and its pause
    // for the electric gun; the flame's first tick at once) until the health is gone.
    const struct Case {
        const char* weapon;
        int level, health, damage;
        double leadIn, interval;
    } cases[] = {
        {"Ak", 1, 120, 12, 0.2, 0.1},       {"Ak", 2, 240, 12, 0.2, 0.1}, {"Pistol", 1, 120, 20, 0.2, 0.3},
        {"Fire", 1, 120, 6, 0, 0.1},        {"Fire", 2, 240, 6, 0, 0.1},  {"Electric", 1, 120, 80, 0.2, 1.1},
        {"Electric", 2, 240, 80, 0.2, 1.1},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> row = Row(table, c.level, c.weapon);
        ASSERT_EQ(row.size(), 11u) << c.weapon << " on level " << c.level << " in\n" << table;
        const int shots = (c.health + c.damage - 1) / c.damage;
        const double kill = c.leadIn + (shots - 1) * c.interval;
        EXPECT_NEAR(std::stod(row[3]), kill, 0.02) << c.weapon << " held, level " << c.level;
        EXPECT_NEAR(std::stod(row[7]), kill, 0.02) << c.weapon << " circling, level " << c.level;
        EXPECT_NEAR(std::stod(row[5]), c.health / kill, 1) << c.weapon << " damage per second";
        EXPECT_EQ(row[6], "1.00") << c.weapon << " hits per shot";
    }
    for (const char* weapon : {"Rocket", "Bee", "VampireTeeth", "WaterMelon"}) {
        const std::vector<std::string> row = Row(table, 1, weapon);
        ASSERT_EQ(row.size(), 11u) << weapon;
        EXPECT_GT(std::stod(row[3]), 0.2) << weapon << " kills, after the lead-in";
        EXPECT_GT(std::stod(row[6]), 0) << weapon << " hits";
    }
    // Every weapon kills the small boss in far less than 8 s.
    EXPECT_THAT(table, HasSubstr("Outside the targets:"));
    EXPECT_THAT(table, HasSubstr("- level 1: Ak, held, takes 1.10 s"));
    EXPECT_THAT(table, HasSubstr("- level 1: WaterMelon, circling, takes "));
}

}  // namespace
