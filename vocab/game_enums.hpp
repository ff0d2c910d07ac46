#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

// The game's shared enumerations. Where a value indexes a list: `WeaponType` - 1 indexes the weapon
// lists and icons, `GroupType` the group icons, `EffectType` and `BulletType` the spawner's template
// lists, and `SoundType` keys the sound tables.

enum class WeaponType : std::uint8_t {
    None = 0,
    Ak = 1,    // rifle
    Fire = 2,  // flamethrower
    Pistol = 3,
    Rocket = 4,
    AXIT = 5,
    Bee = 6,
    Electric = 7,
    EGG = 8,
    VampireTeeth = 9,
    WaterMelon = 10,
};

enum class GroupType : std::uint8_t { None = 0, Bullet = 1, Brush = 2, Chair = 3, Clown = 4, Shuriken = 5 };

enum class DirectionType : std::uint8_t { Up = 0, Down = 1, Left = 2, Right = 3 };

enum class WeaponState : std::uint8_t { Normal = 0, Fire = 1 };

enum class EffectType : std::uint8_t {
    None = 0,
    NongSung = 1,
    LightingBoss = 2,
    RocketExplosion = 3,
    Hit = 4,
    NemDua = 5,
    BeeHit = 6,
};

enum class BulletType : std::uint8_t {
    None = 0,
    Ak = 1,
    Rocket = 2,
    WaterMelon = 3,
    VampireBullet = 4,
    Bee = 5
};

enum class SoundType : std::int32_t {
    None = 0,
    Ak = 1,
    Flame = 2,
    Electric = 3,
    Rocket = 4,
    OngChich = 5,
    WaterMelon = 6,
    BossLa = 7,
    CapRang = 8,
};

// Every value of an enumeration with its name, in value order; the values of each run 0, 1, 2, ...
// without gaps, so a value is also its position here.
template <class E>
struct EnumNames;

template <>
struct EnumNames<WeaponType> {
    static constexpr std::string_view kTypeName = "WeaponType";
    static constexpr std::array<std::string_view, 11> kNames = {
        "None", "Ak",       "Fire", "Pistol",       "Rocket",    "AXIT",
        "Bee",  "Electric", "EGG",  "VampireTeeth", "WaterMelon"};
};
template <>
struct EnumNames<GroupType> {
    static constexpr std::string_view kTypeName = "GroupType";
    static constexpr std::array<std::string_view, 6> kNames = {"None",  "Bullet", "Brush",
                                                               "Chair", "Clown",  "Shuriken"};
};
template <>
struct EnumNames<DirectionType> {
    static constexpr std::string_view kTypeName = "DirectionType";
    static constexpr std::array<std::string_view, 4> kNames = {"Up", "Down", "Left", "Right"};
};
template <>
struct EnumNames<WeaponState> {
    static constexpr std::string_view kTypeName = "WeaponState";
    static constexpr std::array<std::string_view, 2> kNames = {"Normal", "Fire"};
};
template <>
struct EnumNames<EffectType> {
    static constexpr std::string_view kTypeName = "EffectType";
    static constexpr std::array<std::string_view, 7> kNames = {
        "None", "NongSung", "LightingBoss", "RocketExplosion", "Hit", "NemDua", "BeeHit"};
};
template <>
struct EnumNames<BulletType> {
    static constexpr std::string_view kTypeName = "BulletType";
    static constexpr std::array<std::string_view, 6> kNames = {"None",          "Ak", "Rocket", "WaterMelon",
                                                               "VampireBullet", "Bee"};
};
template <>
struct EnumNames<SoundType> {
    static constexpr std::string_view kTypeName = "SoundType";
    static constexpr std::array<std::string_view, 9> kNames = {
        "None", "Ak", "Flame", "Electric", "Rocket", "OngChich", "WaterMelon", "BossLa", "CapRang"};
};

template <class E>
constexpr int EnumCount() {
    return static_cast<int>(EnumNames<E>::kNames.size());
}

// The value's name; "" for a number outside the enumeration.
template <class E>
constexpr std::string_view EnumName(E value) {
    const auto i = static_cast<long long>(static_cast<std::underlying_type_t<E>>(value));
    return i >= 0 && i < EnumCount<E>() ? EnumNames<E>::kNames[static_cast<std::size_t>(i)]
                                        : std::string_view{};
}

// The value of a name, spelled exactly; nothing for an unknown name.
template <class E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (int i = 0; i < EnumCount<E>(); ++i)
        if (EnumNames<E>::kNames[static_cast<std::size_t>(i)] == name) return static_cast<E>(i);
    return std::nullopt;
}
