/*
 * Pins down the names and numbers of the game's enums, the ids of the animator parameters and the
 * delivery of click events. The enum tables go through one template helper that checks name to
 * value, value to name and the count. The animator tests compare integer ids made from strings.
 * The event test shares the process-wide EventManager, so it has to take its listeners off again
 * before its local listener object is gone.
 */
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "core/event_manager/event_manager.hpp"
#include "vocab/animator_paramater.hpp"
#include "vocab/game_enums.hpp"
#include "vocab/game_events.hpp"

namespace {

// Checks both directions for each row: for {"Ak", 1} the number 1 must give the name "Ak", and
// "Ak" must parse back to 1. A row that is missing, renamed or renumbered on either side fails
// here.
template <class E>
void ExpectNamesAndValues(const std::vector<std::pair<std::string_view, int>>& table) {
    for (const auto& [name, value] : table) {
        EXPECT_EQ(EnumName(static_cast<E>(value)), name);
        // The parse result is an optional, and the next line has to be an ASSERT because the one
        // after it dereferences the value. A failed ASSERT leaves only this helper; the calling
        // test goes on with its next table.
        const std::optional<E> parsed = EnumFromName<E>(name);
        ASSERT_TRUE(parsed) << name;
        EXPECT_EQ(static_cast<int>(*parsed), value) << name;
    }
    // The loop cannot notice an enumerator that has no row, but the count can: a twelfth
    // WeaponType would give 12 against the 11 rows and fail until its row is added.
    EXPECT_EQ(EnumCount<E>(), static_cast<int>(table.size()));
}

TEST(Enumerations, NamesAndValues) {
    // Spelling is part of what is checked, so capitals such as those in "AXIT" and "EGG" have to
    // match the enumerators letter for letter.
    ExpectNamesAndValues<WeaponType>({{"None", 0},
                                      {"Ak", 1},
                                      {"Fire", 2},
                                      {"Pistol", 3},
                                      {"Rocket", 4},
                                      {"AXIT", 5},
                                      {"Bee", 6},
                                      {"Electric", 7},
                                      {"EGG", 8},
                                      {"VampireTeeth", 9},
                                      {"WaterMelon", 10}});
    ExpectNamesAndValues<GroupType>(
        {{"None", 0}, {"Bullet", 1}, {"Brush", 2}, {"Chair", 3}, {"Clown", 4}, {"Shuriken", 5}});
    ExpectNamesAndValues<DirectionType>({{"Up", 0}, {"Down", 1}, {"Left", 2}, {"Right", 3}});
    ExpectNamesAndValues<WeaponState>({{"Normal", 0}, {"Fire", 1}});
    ExpectNamesAndValues<EffectType>({{"None", 0},
                                      {"NongSung", 1},
                                      {"LightingBoss", 2},
                                      {"RocketExplosion", 3},
                                      {"Hit", 4},
                                      {"NemDua", 5},
                                      {"BeeHit", 6}});
    // The same name has a different number in different enums: Rocket is 2 here but 4 in
    // WeaponType, and WaterMelon is 3 here, 10 there and 6 in SoundType. A cast from one enum to
    // another would therefore pick the wrong entry.
    ExpectNamesAndValues<BulletType>(
        {{"None", 0}, {"Ak", 1}, {"Rocket", 2}, {"WaterMelon", 3}, {"VampireBullet", 4}, {"Bee", 5}});
    ExpectNamesAndValues<SoundType>({{"None", 0},
                                     {"Ak", 1},
                                     {"Flame", 2},
                                     {"Electric", 3},
                                     {"Rocket", 4},
                                     {"OngChich", 5},
                                     {"WaterMelon", 6},
                                     {"BossLa", 7},
                                     {"CapRang", 8}});
}

// Lookup does no case folding and no trimming, and a failed lookup in either direction gives an
// empty result rather than some default enumerator.
TEST(Enumerations, NamesAreExactAndNumbersOutsideHaveNone) {
    EXPECT_FALSE(EnumFromName<WeaponType>("ak"));
    EXPECT_FALSE(EnumFromName<WeaponType>("Ak "));
    EXPECT_FALSE(EnumFromName<SoundType>(""));
    // WeaponType ends at 10, so 11 is the first number past the end; the -1 below tests the other
    // side of the range.
    EXPECT_EQ(EnumName(static_cast<WeaponType>(11)), "");
    EXPECT_EQ(EnumName(static_cast<SoundType>(-1)), "");
}

// An id follows from the exact string, so the constant AtkEnd stands for "Atk_End" with its
// underscore. Looking up the constant's own spelling gives a different id, which would not match
// the parameter.
TEST(AnimatorParamater, AtkEndIsTheUnderscoredName) {
    EXPECT_EQ(AnimatorParamater::AtkEnd, AnimatorParamater::Id("Atk_End"));
    EXPECT_NE(AnimatorParamater::AtkEnd, AnimatorParamater::Id("AtkEnd"));
    EXPECT_EQ(AnimatorParamater::ShotAk, AnimatorParamater::Id("ShotAk"));
}

// Two parameters with the same id could not be told apart by code that passes ids. The list is
// kept by hand, so a new constant is covered only once it is added here.
TEST(AnimatorParamater, EveryParameterHasItsOwnId) {
    const std::vector<std::int32_t> ids = {AnimatorParamater::Dacing,
                                           AnimatorParamater::ShieldAk,
                                           AnimatorParamater::ShieldAkOut,
                                           AnimatorParamater::ShieldAkOutEnd,
                                           AnimatorParamater::ShieldPistol,
                                           AnimatorParamater::ShieldPistolOut,
                                           AnimatorParamater::ShieldPistolOutEnd,
                                           AnimatorParamater::ShieldUZI,
                                           AnimatorParamater::ShieldUZIOut,
                                           AnimatorParamater::ShieldUZIOutEnd,
                                           AnimatorParamater::MoveAk,
                                           AnimatorParamater::MovePistol,
                                           AnimatorParamater::MoveUZI,
                                           AnimatorParamater::ShotAk,
                                           AnimatorParamater::Talk,
                                           AnimatorParamater::Electric,
                                           AnimatorParamater::Die,
                                           AnimatorParamater::Run,
                                           AnimatorParamater::Idle,
                                           AnimatorParamater::Atk,
                                           AnimatorParamater::AtkEnd,
                                           AnimatorParamater::Win,
                                           AnimatorParamater::Laugh,
                                           AnimatorParamater::Stand};
    // A set drops duplicates, so a single collision among the 24 ids leaves 23 entries and the
    // sizes differ.
    EXPECT_EQ(std::set<std::int32_t>(ids.begin(), ids.end()).size(), ids.size());
}

// The two click events are separate classes on the bus: a weapon listener never hears a group click.
struct ClickListener {
    // Each handler appends to its own list, so the lists show both what arrived and how often; a
    // second delivery would show up as an extra element.
    std::vector<GroupType> groups;
    std::vector<WeaponType> weapons;
    void OnGroup(const GroupItemClickEvent& e) { groups.push_back(e.GroupType); }
    void OnWeapon(const WeaponItemClickEvent& e) { weapons.push_back(e.WeaponType); }
};

TEST(GameEvents, ClicksReachOnlyTheirOwnListeners) {
    using Tallfern::Core::Runtime::EventManager::EventDelegate;
    using Tallfern::Core::Runtime::EventManager::EventManager;
    ClickListener listener;
    // The delegates are bound to the address of the local listener and kept in named constants,
    // because the same delegates are needed again to unsubscribe.
    const auto onGroup = EventDelegate<GroupItemClickEvent>::Bind<&ClickListener::OnGroup>(&listener);
    const auto onWeapon = EventDelegate<WeaponItemClickEvent>::Bind<&ClickListener::OnWeapon>(&listener);
    EventManager::Instance().AddListener(onGroup);
    EventManager::Instance().AddListener(onWeapon);

    GroupItemClickEvent group;
    group.GroupType = GroupType::Brush;
    EventManager::Instance().Raise(group);
    WeaponItemClickEvent weapon;
    weapon.WeaponType = WeaponType::Ak;
    EventManager::Instance().Raise(weapon);
    // Neither handler is bound to this event type, so raising it must leave both lists as they
    // are.
    EventManager::Instance().Raise(FinishGameEvent());

    // The event manager outlives this test while the listener is a stack object, so a delegate
    // left behind would point at a dead object the next time a click is raised.
    EventManager::Instance().RemoveListener(onGroup);
    EventManager::Instance().RemoveListener(onWeapon);
    EXPECT_EQ(listener.groups, std::vector{GroupType::Brush});
    EXPECT_EQ(listener.weapons, std::vector{WeaponType::Ak});
}

}  // namespace
