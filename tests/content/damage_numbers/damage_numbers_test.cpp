// The hits' damage numbers on the whole game: what they show and where, merged hits, the option,
// and that a held rifle's numbers cost no allocation.
#include "ui/damage_numbers.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <new>
#include <string>

#include "content/game/game_fixture.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/screen/screen.hpp"
#include "ui/settings_panel.hpp"
#include "vocab/game_options.hpp"

namespace {

long allocations = 0;

}  // namespace

// Every allocation of this program is counted. Each plain form of new and delete is replaced, so
// none pairs with the library's (or a sanitizer's) own; none is inlined, or GCC pairs malloc and free
// across call sites and warns of a mismatch.
namespace {

void* Counted(std::size_t size) noexcept {
    ++allocations;
    return std::malloc(size == 0 ? 1 : size);
}

void* CountedOrThrow(std::size_t size) {
    if (void* memory = Counted(size)) return memory;
    throw std::bad_alloc();
}

}  // namespace

[[gnu::noinline]] void* operator new(std::size_t size) {
    return CountedOrThrow(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size) {
    return CountedOrThrow(size);
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return Counted(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace {

using engine::Vector2;
using engine::Vector3;
using Number = DamageNumbers::Number;

struct Box {
    Vector2 min{1e9f}, max{-1e9f};
    bool Overlaps(const Box& o) const {
        return min.x < o.max.x && o.min.x < max.x && min.y < o.max.y && o.min.y < max.y;
    }
};

class DamageNumbersTest : public game_test::GameFixture {
  protected:
    DamageNumbers& Numbers() { return *Ui().damageNumbers; }

    // The numbers showing, newest last.
    std::vector<const Number*> Shown() {
        std::vector<const Number*> shown;
        for (const Number& n : Numbers().numbers)
            if (n.age < DamageNumbers::kLife && n.digits[0]->GetColor().a > 0) shown.push_back(&n);
        std::sort(shown.begin(), shown.end(),
                  [](const Number* a, const Number* b) { return a->age > b->age; });
        return shown;
    }
    std::string Text(const Number& n) {
        std::string text;
        for (int i = 0; i < n.shownDigits; ++i) {
            const auto& sprites = Numbers().digitSprites;
            const auto at =
                std::find(sprites.begin(), sprites.end(), n.digits[static_cast<size_t>(i)]->GetSprite());
            text += static_cast<char>('0' + (at - sprites.begin()));
        }
        return text;
    }
    // Its shown digits' rectangle on the screen.
    static Box ScreenBox(const Number& n) {
        Box box;
        for (int i = 0; i < n.shownDigits; ++i)
            for (const Vector3& c : n.digits[static_cast<size_t>(i)]->GetRectTransform().GetWorldCorners()) {
                box.min = glm::min(box.min, Vector2(c));
                box.max = glm::max(box.max, Vector2(c));
            }
        return box;
    }
    static Box ScreenBox(const engine::RectTransform& rect) {
        const auto corners = rect.GetWorldCorners();
        return {Vector2(corners[0]), Vector2(corners[2])};
    }
    Box BubbleBox() {
        const engine::MeshRenderer& bubble = *Numbers().bubble;
        const auto [lo, hi] = bubble.mesh->Bounds();
        const auto [near, far] =
            engine::Camera::Main()->ScreenBounds(bubble.GetTransform().LocalToWorldMatrix(), lo, hi);
        return {Vector2(near), Vector2(far)};
    }
    // The arena's point seen at `screen` (fractions of the screen), as deep as the boss's middle.
    Vector3 Seen(Vector2 screen) {
        const engine::Camera& camera = *engine::Camera::Main();
        const float depth = camera.WorldToScreenPoint(Middle()).z;
        return camera.ScreenToWorldPoint(
            {screen.x * engine::Screen::width, screen.y * engine::Screen::height, depth});
    }
    Vector3 Middle() { return Boss().animator->GetTransform().Position() + Vector3(0, 1, 0); }
};

TEST_F(DamageNumbersTest, AHitsDamageRisesFromWhereItLandedAndFadesAway) {
    StartAndLoad();
    const Vector3 at = Middle();
    Boss().nextHitPoint = at;
    Boss().TakeDamage(37, true, true);
    ASSERT_EQ(Shown().size(), 1u);
    const Number& number = *Shown()[0];
    EXPECT_EQ(Text(number), "37");
    const Vector3 landed = engine::Camera::Main()->WorldToScreenPoint(at);
    const float unit = Numbers().GetTransform().LossyScale().x;
    const Vector2 start(number.rect->GetTransform().Position());
    EXPECT_NEAR(start.x, landed.x, DamageNumbers::kSpread * unit + 0.01f);
    EXPECT_FLOAT_EQ(start.y, landed.y);

    Seconds(0.3f);
    const Vector2 risen(number.rect->GetTransform().Position());
    EXPECT_FLOAT_EQ(risen.x, start.x);
    EXPECT_GT(risen.y, start.y + 40 * unit);
    EXPECT_EQ(number.digits[0]->GetColor().a, 1.0f) << "whole at first";
    Seconds(0.4f);
    EXPECT_GT(number.rect->GetTransform().Position().y, risen.y);
    EXPECT_LT(number.digits[0]->GetColor().a, 0.5f) << "fading";
    Seconds(0.3f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(number.digits[0]->GetColor().a, 0.0f);
}

TEST_F(DamageNumbersTest, TheHitsOfOneFrameShowAsOneNumberTheirSum) {
    StartAndLoad();
    for (int i = 0; i < 3; ++i) Boss().TakeDamage(12, true, true);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(Text(*Shown()[0]), "36");
    Frames(1);
    Boss().TakeDamage(90, true, true);
    ASSERT_EQ(Shown().size(), 2u);
    EXPECT_EQ(Text(*Shown()[0]), "36");
    EXPECT_EQ(Text(*Shown()[1]), "90");
    // The killing blow shows; a dead boss takes no damage, so shows none.
    Frames(1);
    Boss().TakeDamage(5000, true, true);
    ASSERT_EQ(Shown().size(), 3u);
    EXPECT_EQ(Text(*Shown()[2]), "5000");
    Frames(1);
    Boss().TakeDamage(12, true, true);
    EXPECT_EQ(Shown().size(), 3u);
}

TEST_F(DamageNumbersTest, TheSettingsRowTurnsThemOffAndOnAgain) {
    StartAndLoad();
    EXPECT_TRUE(GameOptions::DamageNumbers()) << "on by default";
    SettingsToggle* row = World().FindFirst<SettingsToggle>(
        [](const SettingsToggle& t) { return t.Owner().Name() == "ToggleDamageNumbers"; });
    ASSERT_NE(row, nullptr);
    row->OnClick();
    EXPECT_FALSE(GameOptions::DamageNumbers());
    EXPECT_EQ(prefs->Get(GameOptions::DAMAGE_NUMBERS, -1), 0);
    Boss().TakeDamage(12, true, true);
    EXPECT_TRUE(Shown().empty());
    row->OnClick();
    EXPECT_TRUE(GameOptions::DamageNumbers());
    Frames(1);
    Boss().TakeDamage(12, true, true);
    EXPECT_EQ(Shown().size(), 1u);
}

// Wherever a hit lands, its number keeps off the health bar, the weapon bar and the taunt's bubble
// for the whole of its life.
struct Landing {
    const char* name;
    Vector2 at;  // fractions of the screen; the bubble's middle when negative
};

class KeepsClear : public DamageNumbersTest, public testing::WithParamInterface<Landing> {};

TEST_P(KeepsClear, NeverOverTheBarsOrTheBubble) {
    StartAndLoad();
    ASSERT_TRUE(Numbers().bubble->Owner().ActiveInHierarchy()) << "the bubble shows at the start";
    Vector3 at;
    if (GetParam().at.x < 0) {
        const Box bubble = BubbleBox();
        at = Seen((bubble.min + bubble.max) * 0.5f / Vector2(engine::Screen::width, engine::Screen::height));
    } else {
        at = Seen(GetParam().at);
    }
    Numbers().Add(1234, at);
    const Number& number = Numbers().numbers[0];
    ASSERT_EQ(Text(number), "1234");
    const Box top = ScreenBox(*Numbers().below), bottom = ScreenBox(*Numbers().above);
    int shownFrames = 0;
    for (int frame = 0; frame < 60 && number.age < DamageNumbers::kLife; ++frame) {
        if (number.digits[0]->GetColor().a > 0) {
            ++shownFrames;
            const Box box = ScreenBox(number);
            EXPECT_FALSE(box.Overlaps(top)) << frame;
            EXPECT_FALSE(box.Overlaps(bottom)) << frame;
            EXPECT_FALSE(box.Overlaps(BubbleBox())) << frame;
            EXPECT_GE(box.min.y, 0) << frame;
            EXPECT_LE(box.max.y, engine::Screen::height) << frame;
        }
        Frames(1);
    }
    EXPECT_GT(shownFrames, 20) << "kept clear, not left out";
}

INSTANTIATE_TEST_SUITE_P(Landings, KeepsClear,
                         testing::Values(Landing{"UnderTheHealthBar", {0.5f, 0.84f}},
                                         Landing{"OnTheWeaponBar", {0.5f, 0.1f}},
                                         Landing{"OnTheBubble", {-1, -1}}),
                         [](const testing::TestParamInfo<Landing>& info) {
                             return std::string(info.param.name);
                         });

// A minute of the rifle held on a boss that does not fall allocates as much with the numbers on as
// with them off. The rest of the game's count wanders by a few allocations between two identical
// runs (containers grown in an earlier one), so the two may differ by that much, never by anything
// near one allocation a hit; a number shown by itself allocates nothing at all.
TEST_F(DamageNumbersTest, ARifleHeldForAMinuteAllocatesNothingForItsNumbers) {
    tune = [](GameAssets& a) { a.gameData->levelData->BossHp = {900000}; };
    long hits = 0, alone = -1;
    const auto held = [&](bool on) {
        world = std::make_unique<engine::World>();
        engine::Random::Seed(1234);
        StartAndLoad();
        engine::Trace::SetSink({});
        GameOptions::SetDamageNumbers(on);
        Touch(engine::TouchPhase::Down, 0.55f, 0.3f);
        Seconds(5);  // every number of the set used, and every buffer grown
        const long before = allocations;
        const int hpBefore = Boss().Hp;
        Seconds(60);
        const long during = allocations - before;
        hits = (hpBefore - Boss().Hp) / assets.gameData->weaponDatas.at(0)->damage;
        EXPECT_EQ(Shown().empty(), !on);
        if (on) {
            const long start = allocations;
            for (int i = 0; i < 100; ++i) Numbers().Add(12 + i, Middle());
            alone = allocations - start;
        }
        Touch(engine::TouchPhase::Up, 0.55f, 0.3f);
        return during;
    };
    const long off = held(false);
    const long on = held(true);
    EXPECT_GE(hits, 590) << "a shot every 0.1 s, every one a hit";
    EXPECT_LT(std::abs(on - off) * 10, hits) << on << " with the numbers, " << off << " without";
    EXPECT_EQ(alone, 0);
}

}  // namespace
