/*
 * Plays the built game through its weapon bar and checks that a press opens a group or changes the
 * held weapon, that the buttons' sprites follow, and that a finger on the bar never fires. Buttons
 * are found by names made from the enum names and are pressed either through the event system or
 * by touches at their centre. A group must be open before its weapons' buttons can be found, so
 * the tests press the group first. The outcome is read from the weapon manager, the weapons' state
 * and the boss's Hp.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "boss/level_controller.hpp"
#include "content/game/game_fixture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/game_controller.hpp"
#include "ui/bottom_panel.hpp"
#include "ui/group_item.hpp"
#include "ui/weapon_item.hpp"

namespace game_test {
namespace {

using engine::TouchPhase;
using engine::Vector2;

// The built game's bar, pressed by name as scripts do, or by fingers.
class BarGameTest : public GameFixture {
  protected:
    const GameConfig& Config() const { return *assets.gameData->gameConfig; }

    engine::SceneObject* Find(const std::string& name) { return World().FindByName(name); }
    // The sprite's name on a button's background; "hidden" when the button is not shown.
    std::string Look(const std::string& button) {
        engine::SceneObject* object = Find(button);
        if (!object) return "hidden";
        // A pointer to the button's own handle, so that null means no button component was found,
        // which differs from a button whose sprite is empty.
        const std::shared_ptr<engine::Sprite>* sprite = nullptr;
        if (auto* group = object->GetComponent<GroupItem>()) sprite = &group->barImg->GetSprite();
        if (auto* weapon = object->GetComponent<WeaponItem>()) sprite = &weapon->barImg->GetSprite();
        if (!sprite) return "not a button";
        // Sprites are compared by identity, so a different sprite object that looks the same gives
        // "other". If two of the four were the same object, the earlier name would be returned.
        for (const auto& [known, name] : {std::pair{Config().barNormal, "barNormal"},
                                          {Config().barClick, "barClick"},
                                          {Config().gunNormal, "gunNormal"},
                                          {Config().gunClick, "gunClick"}})
            if (*sprite == known) return name;
        return "other";
    }
    bool Press(const std::string& button) { return engine::EventSystem::Of(World()).Click(button); }
    // A button's centre as fractions of the screen, for Touch.
    Vector2 At(const std::string& button) {
        // Corners 0 and 2 lie opposite each other, so half their sum is the centre. Corners (100,
        // 20) and (300, 60) give (200, 40), which on a screen of 800 by 400 is (0.25, 0.1). The
        // button must be shown, since the result of Find is dereferenced without a check.
        const auto corners = engine::RectTransform::On(*Find(button)).GetWorldCorners();
        const Vector2 centre = (Vector2(corners[0]) + Vector2(corners[2])) * 0.5f;
        return {centre.x / engine::Screen::width, centre.y / engine::Screen::height};
    }
    Weapon& Held() { return *Weapons().weapon; }
    // Weapon types count from 1 and the list from 0, so type 1 is entry 0. A type outside the list
    // makes at() throw, and so does 0, which wraps round to a huge index.
    Weapon& Slot(WeaponType type) { return *Weapons().weapons.at(static_cast<size_t>(type) - 1); }

    // The Bullet group, for example, gives "GroupItem_Bullet".
    static std::string GroupButton(GroupType g) { return "GroupItem_" + std::string(EnumName(g)); }
    static std::string WeaponButton(WeaponType w) { return "WeaponItem_" + std::string(EnumName(w)); }
};

TEST_F(BarGameTest, TheGameStartsOnTheBulletGroupWithTheRifleHeld) {
    StartAndLoad();
    EXPECT_EQ(Look("GroupItem_Bullet"), "barClick");
    for (const char* other : {"GroupItem_Brush", "GroupItem_Chair", "GroupItem_Clown", "GroupItem_Shuriken"})
        EXPECT_EQ(Look(other), "barNormal") << other;
    EXPECT_EQ(Look("WeaponItem_Ak"), "gunClick");
    EXPECT_EQ(Look("WeaponItem_Pistol"), "gunNormal");
    // These belong to groups that are not open, so no object of that name is found.
    for (const char* hidden : {"WeaponItem_Fire", "WeaponItem_Electric", "WeaponItem_Rocket",
                               "WeaponItem_Bee", "WeaponItem_VampireTeeth", "WeaponItem_WaterMelon"})
        EXPECT_EQ(Look(hidden), "hidden") << hidden;

    ASSERT_EQ(&Held(), &Slot(WeaponType::Ak));
    EXPECT_EQ(Held().Owner().Name(), "Ak");
    EXPECT_EQ(Held().weaponData->weaponType, WeaponType::Ak);
    // Just the held weapon's object may be active, the others must be off.
    for (const auto& weapon : Weapons().weapons)
        EXPECT_EQ(weapon->Owner().ActiveSelf(), &*weapon == &Held()) << weapon->Owner().Name();
}

// Every group of the shipped data, then every weapon in it: the weapon manager holds what was
// pressed, at the level's start point, and only its button is lit.
TEST_F(BarGameTest, EveryWeaponWithAClassOfItsOwnCanBeChosenFromItsGroup) {
    StartAndLoad();
    const engine::Vector3 start =
        GameController::Instance()->levelController->posStart->GetTransform().Position();
    // Collects what the groups offered, so that a weapon listed in no group is noticed at the end.
    std::set<WeaponType> reached;
    for (size_t i = 0; i < assets.groupDatas.size(); ++i) {
        // Groups count from 1 as well: data entry 0 belongs to the group with value 1.
        const auto group = static_cast<GroupType>(i + 1);
        // Remembered before the press, to show that opening a group leaves the held weapon alone.
        Weapon* before = &Held();
        ASSERT_TRUE(Press(GroupButton(group))) << GroupButton(group);
        EXPECT_EQ(Look(GroupButton(group)), "barClick");
        EXPECT_EQ(&Held(), before) << "a group alone chooses nothing";
        const std::vector<WeaponType>& ids = assets.groupDatas[i]->WeaponIds;
        for (WeaponType type : ids) {
            ASSERT_TRUE(Press(WeaponButton(type))) << WeaponButton(type);
            // The new weapon gets a frame to become active and take its place before it is
            // checked.
            Frames(1);
            ASSERT_EQ(&Held(), &Slot(type)) << WeaponButton(type);
            EXPECT_TRUE(Held().Owner().ActiveInHierarchy()) << WeaponButton(type);
            EXPECT_EQ(Held().GetTransform().Position(), start) << WeaponButton(type);
            // Goes over the whole group, including the weapon just pressed, so a button left lit
            // from the previous round fails.
            for (WeaponType other : ids)
                EXPECT_EQ(Look(WeaponButton(other)), other == type ? "gunClick" : "gunNormal")
                    << "after " << WeaponButton(type);
            reached.insert(type);
        }
    }
    const std::set<WeaponType> all = {WeaponType::Ak,           WeaponType::Fire,      WeaponType::Pistol,
                                      WeaponType::Rocket,       WeaponType::Bee,       WeaponType::Electric,
                                      WeaponType::VampireTeeth, WeaponType::WaterMelon};
    // Equal sets mean that none of the eight is out of reach and that no further type turned up.
    EXPECT_EQ(reached, all);
}

// Down and up on the button, as a finger taps it: the weapon is chosen and nothing fires.
TEST_F(BarGameTest, AFingerTapOnAButtonChoosesItsWeapon) {
    StartAndLoad();
    Vector2 at = At("GroupItem_Chair");
    Touch(TouchPhase::Down, at.x, at.y);
    Frames(2);
    Touch(TouchPhase::Up, at.x, at.y);
    Frames(1);
    ASSERT_EQ(Look("GroupItem_Chair"), "barClick");
    // This can only be worked out now: the rocket's button does not exist until its group is open,
    // and At needs the object.
    at = At("WeaponItem_Rocket");
    Touch(TouchPhase::Down, at.x, at.y);
    Frames(2);
    EXPECT_EQ(&Held(), &Slot(WeaponType::Ak)) << "pressed as the finger comes up";
    Touch(TouchPhase::Up, at.x, at.y);
    Frames(1);
    EXPECT_EQ(&Held(), &Slot(WeaponType::Rocket));
    EXPECT_EQ(Look("WeaponItem_Rocket"), "gunClick");
    // Neither the new weapon nor the one given up may have started an attack, and the boss must be
    // unhurt.
    EXPECT_EQ(Held().weaponState, WeaponState::Normal);
    EXPECT_EQ(Slot(WeaponType::Ak).weaponState, WeaponState::Normal);
    EXPECT_EQ(Boss().Hp, Boss().HpInit);
}

// A finger put down on a button and dragged into the arena is the bar's: it neither fires nor
// presses the button it left.
TEST_F(BarGameTest, AFingerThatStartsOnAButtonDoesNotFire) {
    StartAndLoad();
    const Vector2 at = At("WeaponItem_Pistol");
    Touch(TouchPhase::Down, at.x, at.y);
    Frames(1);
    // Moves in 20 equal steps from the button up to 0.55 with x unchanged. From a button at 0.15,
    // step 10 would be at 0.35 and step 20 at 0.55.
    for (int i = 1; i <= 20; ++i) {
        Touch(TouchPhase::Move, at.x, at.y + (0.55f - at.y) * i / 20);
        Frames(1);
    }
    // The finger rests in the arena for a second, time enough for a shot to show if the touch had
    // passed to the weapon.
    Seconds(1);
    EXPECT_EQ(Held().weaponState, WeaponState::Normal);
    EXPECT_FALSE(Held().jobAttack.IsRunning());
    EXPECT_EQ(Boss().Hp, Boss().HpInit);
    Touch(TouchPhase::Up, 0.5f, 0.55f);
    Frames(1);
    // The finger came up away from the pistol's button, so the rifle is still held.
    EXPECT_EQ(&Held(), &Slot(WeaponType::Ak));
    EXPECT_EQ(Look("WeaponItem_Pistol"), "gunNormal");
}

// Finger 0 fires the rifle while the pistol is chosen, by name as a script does or by a second
// finger: the rifle's attack stops with the choice, though finger 0 is still down.
class FiringChoiceTest : public BarGameTest, public ::testing::WithParamInterface<bool> {};

// Runs once for each way of choosing. Both must leave the same result, so the checks after the
// branch are shared.
TEST_P(FiringChoiceTest, AChoiceMadeWhileTheRifleFiresStopsTheRifle) {
    const bool secondFinger = GetParam();
    StartAndLoad();
    Weapon& rifle = Slot(WeaponType::Ak);
    Touch(TouchPhase::Down, 0.5f, 0.55f);
    // Waits for real damage, so that the attack is known to be running when the choice is made.
    ASSERT_TRUE(RunUntil([&] { return Boss().Hp < Boss().HpInit; }, 120, kFrame)) << "the rifle hits";
    ASSERT_EQ(rifle.weaponState, WeaponState::Fire);
    ASSERT_TRUE(rifle.jobAttack.IsRunning());

    if (secondFinger) {
        const Vector2 at = At("WeaponItem_Pistol");
        // The last argument is the finger's number. Finger 0 stays down on the arena meanwhile.
        Touch(TouchPhase::Down, at.x, at.y, 1);
        Frames(1);
        Touch(TouchPhase::Up, at.x, at.y, 1);
        Frames(1);
    } else {
        ASSERT_TRUE(Press("WeaponItem_Pistol"));
    }
    EXPECT_EQ(&Held(), &Slot(WeaponType::Pistol));
    EXPECT_EQ(rifle.weaponState, WeaponState::Normal);
    EXPECT_FALSE(rifle.jobAttack.IsRunning());
    EXPECT_FALSE(rifle.Owner().ActiveSelf());
    // With finger 0 still down, a rifle that went on taking its updates would start to fire again
    // within this second.
    Seconds(1);
    EXPECT_EQ(rifle.weaponState, WeaponState::Normal) << "finger 0 holds the pistol now";
    EXPECT_FALSE(rifle.jobAttack.IsRunning());
    EXPECT_EQ(Look("WeaponItem_Pistol"), "gunClick");
    EXPECT_EQ(Look("WeaponItem_Ak"), "gunNormal");
    Touch(TouchPhase::Up, 0.5f, 0.55f);
    Frames(1);
}

// Bool() gives false and true, and the function turns them into readable endings for the test
// names.
INSTANTIATE_TEST_SUITE_P(ByNameOrBySecondFinger, FiringChoiceTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "SecondFinger" : "ByName";
                         });

}  // namespace
}  // namespace game_test
