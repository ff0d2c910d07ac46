/*
 * Turns the game's JSON assets into checked, linked objects, or into one line that says what is
 * wrong. Both LoadGameAssets overloads wrap their storage in a Source and pass it to Load, which
 * runs a Loader over the root assets; GameData in turn pulls in the config, levels and weapons it
 * names. AssetFile parses one text and refuses unknown or repeated fields, and the Loader's
 * readers check each value. A failed check throws DataError, which Load catches, so the first
 * fault ends the load and no half-filled result gets out. GameData has to be loaded before the
 * groups, which are checked against it.
 */
#include "game/data_loader.hpp"

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <span>
#include <string_view>

#include "boss/boss_controller.hpp"
#include "engine/file/read_file.hpp"

namespace {

using nlohmann::json;

// Carries the one line the caller gets.
struct DataError {
    std::string message;
};

// Where asset texts come from and how messages name their files.
struct Source {
    // Gives nullopt when there is no such asset, so that the caller can word the message. It may
    // also throw DataError itself, as the folder version does for a file that is there but can't
    // be read.
    std::function<std::optional<std::string>(const std::string& name)> read;
    std::function<std::string(const std::string& name)> fileOf;
};

// A value as a message shows it: short, on one line.
std::string Describe(const json& v) {
    if (v.is_array()) return "a list";
    if (v.is_object()) return "an object";
    // dump escapes line breaks and quotes inside strings, which keeps the message on one line.
    std::string text = v.dump();
    // A dump of 50 bytes keeps its first 37 and gains three dots, so the result is never longer
    // than 40.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Going through a JSON string adds the quotes, the escapes and the length limit of Describe.
std::string Quote(std::string_view s) {
    return Describe(json(s));
}

// The fields of each kind of asset, in declared order.
using Fields = std::span<const std::string_view>;
// AssetFile refuses any field that is not in its list, optional ones included, so a new field has
// to be added both here and in the method that loads the asset.
constexpr std::string_view kGameDataFields[] = {"gameConfig", "levelDatas", "levelData", "weaponDatas"};
constexpr std::string_view kGameConfigFields[] = {
    "groups",          "weapons",        "barNormal",       "barClick",        "gunNormal",   "gunClick",
    "BulletSpeed",     "forceBee",       "forceWaterMelon", "forceRocket",     "forceFire",   "forceAk",
    "forceElectronic", "forceVampire",   "bossNormal",      "bossAngry",       "bossChay",    "boss25",
    "boss50",          "boss75",         "bossDie",         "IsShowDialogBox", "DialogIndex", "DisalogBoos",
    "DisalogBoos2",    "timeShowDialog", "weaponTaunts"};
constexpr std::string_view kLevelDataFields[] = {"BossHp", "ParSeconds"};
constexpr std::string_view kWeaponDataFields[] = {"damage", "fireRate", "weaponType"};
constexpr std::string_view kGroupDataFields[] = {"WeaponIds"};
constexpr std::string_view kSoundDataFields[] = {"soundCollection"};
constexpr std::string_view kObjectPoolerFields[] = {"EffectList", "BulletList", "bulletPrefab"};

// Indices count from 0: At("BossHp", 2) gives "BossHp[2]".
std::string At(const std::string& path, std::size_t i) {
    return path + "[" + std::to_string(i) + "]";
}

// One asset's JSON object. Its fields are read in declared order; any other key is an error.
class AssetFile {
  public:
    // Inside the body `file` means the parameter, which has been moved from. Fail reads the member
    // instead, which is already set when Parse runs, so parse errors can name the file.
    AssetFile(std::string file, const std::string& text, Fields fields) : file(std::move(file)) {
        doc = Parse(text);
        // This has to come before the loop: items() on a list yields its indices as keys, and the
        // author would hear of an unknown field "0" instead.
        if (!doc.is_object()) Fail("", "must be a JSON object, got " + Describe(doc));
        for (const auto& [key, value] : doc.items())
            if (std::find(fields.begin(), fields.end(), key) == fields.end())
                Fail("", "unknown field " + Quote(key));
    }

    bool Has(const std::string& key) const { return doc.contains(key); }

    // A field written as null counts as present, and the reader it is passed to decides whether
    // null will do. The reference points into this AssetFile and is good only as long as it lives.
    const json& Field(const std::string& key) const {
        const auto it = doc.find(key);
        if (it == doc.end()) Fail(key, "missing");
        return *it;
    }

    // A field the asset may leave out: null when it does.
    const json* OptionalField(const std::string& key) const {
        // Only absence gives nullptr. A field written as null gives a pointer to a null value,
        // which a reader such as List then refuses.
        const auto it = doc.find(key);
        return it == doc.end() ? nullptr : &*it;
    }

    [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
        // An empty path stands for the file as a whole. With a path the line reads, for example,
        // "X.json: BossHp[1]: must be greater than 0, got 0".
        throw DataError{file + ": " + (path.empty() ? "" : path + ": ") + what};
    }

    const std::string file;

  private:
    // nlohmann keeps the last of repeated keys without a word; an author who wrote a field twice
    // hears of it here.
    json Parse(const std::string& text) const {
        // A stack with one set of keys for each object still open, the innermost last. The same
        // key may therefore appear in two different objects, but not twice in one.
        std::vector<std::set<std::string>> keys;
        const json::parser_callback_t noteKeys = [&](int, json::parse_event_t event, json& parsed) {
            if (event == json::parse_event_t::object_start) keys.emplace_back();
            if (event == json::parse_event_t::object_end) keys.pop_back();
            // insert reports false in `second` when the key is already in the set. A key event
            // comes only inside an object, after object_start has pushed its set, so back() has
            // something to return.
            if (event == json::parse_event_t::key && !keys.back().insert(parsed.get<std::string>()).second)
                Fail("", "field " + Quote(parsed.get<std::string>()) + " is written twice");
            // The callback only watches: returning false would drop the value from the document.
            return true;
        };
        // DataError does not derive from json::exception, so the repeated-field failure thrown in
        // the callback passes this catch unchanged.
        try {
            return json::parse(text, noteKeys);
        } catch (const json::exception& e) {
            // The library's own "[json.exception.parse_error.101] " tag means nothing to an author.
            std::string what = e.what();
            if (const std::size_t tag = what.find("] ");
                what.starts_with("[json.exception.") && tag != what.npos)
                what.erase(0, tag + 2);
            Fail("", "not valid JSON: " + what);
        }
    }

    json doc;
};

// Holds what one load shares: the source, the catalogue and the assets already read by reference.
// The catalogue is kept as a reference, so it has to outlive the Loader.
class Loader {
  public:
    Loader(Source source, const ContentCatalog& content) : source(std::move(source)), content(content) {}

    GameAssets LoadAll() {
        GameAssets assets;
        // Comes first because LoadGroupData looks up weapon data and icons in the finished
        // GameData.
        assets.gameData = LoadGameData(Root("GameData", kGameDataFields));
        // Starts at 1, as value 0 has no group file. The group for value g therefore ends up at
        // groupDatas[g - 1].
        for (int g = 1; g < EnumCount<GroupType>(); ++g) {
            const std::string name = "GroupData_" + std::string(EnumName(static_cast<GroupType>(g)));
            assets.groupDatas.push_back(LoadGroupData(Root(name, kGroupDataFields), *assets.gameData));
        }
        assets.effectSoundData = LoadSoundData(Root("SoundData", kSoundDataFields));
        assets.musicData = LoadSoundData(Root("MusicData", kSoundDataFields));
        assets.pooler = LoadObjectPooler(Root("ObjectPooler", kObjectPoolerFields));
        return assets;
    }

  private:
    // Nothing refers to a root asset, so a missing one is reported under its own file name;
    // Referenced reports a missing asset under the file and field that name it.
    AssetFile Root(const std::string& name, Fields fields) const {
        const std::optional<std::string> text = source.read(name);
        if (!text) throw DataError{source.fileOf(name) + ": not found"};
        return AssetFile(source.fileOf(name), *text, fields);
    }

    // The asset named by a reference in `from`, read once however often it is referred to.
    template <class T, class LoadFn>
    std::shared_ptr<T> Referenced(std::map<std::string, std::shared_ptr<T>>& cache, const AssetFile& from,
                                  const std::string& path, const json& v, Fields fields, LoadFn load) {
        if (!v.is_string()) from.Fail(path, "must be an asset name, got " + Describe(v));
        const std::string name = v.get<std::string>();
        // The parameter is unsigned char because isalnum is undefined for negative values, which
        // bytes above 127 would be where char is signed.
        const bool plain = !name.empty() && std::all_of(name.begin(), name.end(), [](unsigned char c) {
            return std::isalnum(c) || c == '_';
        });
        // Checked before the name reaches the source, which may build a file path from it: a name
        // with a slash or a dot is refused here.
        if (!plain) from.Fail(path, Quote(name) + " is not an asset name");
        // A hit returns the same object, not a copy, so a change made through one reference shows
        // through the others.
        if (const auto it = cache.find(name); it != cache.end()) return it->second;
        const std::optional<std::string> text = source.read(name);
        if (!text) from.Fail(path, source.fileOf(name) + " not found");
        // The AssetFile is a temporary that is gone after this statement, so a load method must
        // copy what it keeps and hold no reference into the JSON.
        auto asset = (this->*load)(AssetFile(source.fileOf(name), *text, fields));
        cache.emplace(name, asset);
        return asset;
    }

    // --- fields

    static const json& List(const AssetFile& f, const std::string& path, const json& v) {
        if (!v.is_array()) f.Fail(path, "must be a list, got " + Describe(v));
        return v;
    }

    // A list with one slot per value of an enumeration, from `first` on.
    template <class E>
    static const json& SlotList(const AssetFile& f, const std::string& path, const json& v, int first) {
        List(f, path, v);
        // With `first` at 1, value 0 gets no slot and entry i belongs to value i + 1; with `first`
        // at 0, index and value are the same.
        const auto count = static_cast<std::size_t>(EnumCount<E>() - first);
        if (v.size() != count)
            f.Fail(path, "must have " + std::to_string(count) + " entries, one per " +
                             std::string(EnumNames<E>::kTypeName) + " from " +
                             std::string(EnumName(static_cast<E>(first))) + ", got " +
                             std::to_string(v.size()));
        return v;
    }

    static std::int32_t Int(const AssetFile& f, const std::string& path, const json& v) {
        // nlohmann counts unsigned numbers as integers too, so the second branch has to exclude
        // them: 18446744073709551615 read as int64 would come out as -1 and pass. A number with a
        // fraction or exponent, such as 1.0, is stored as floating point and refused.
        const bool fits =
            (v.is_number_unsigned() && v.get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()) ||
            (v.is_number_integer() && !v.is_number_unsigned() &&
             v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
             v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
        if (!fits) f.Fail(path, "must be a 32-bit integer, got " + Describe(v));
        return static_cast<std::int32_t>(v.get<std::int64_t>());
    }

    static float Float(const AssetFile& f, const std::string& path, const json& v) {
        if (!v.is_number()) f.Fail(path, "must be a number, got " + Describe(v));
        const double d = v.get<double>();
        // The range is checked on the double, because converting one beyond the float range is
        // undefined. 1e39 is a valid double but lies above FLT_MAX, about 3.4e38. Whole numbers
        // are accepted as well.
        if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
            f.Fail(path, "must fit a 32-bit float, got " + Describe(v));
        return static_cast<float>(d);
    }

    static bool Bool(const AssetFile& f, const std::string& path, const json& v) {
        if (!v.is_boolean()) f.Fail(path, "must be true or false, got " + Describe(v));
        return v.get<bool>();
    }

    // An empty list passes; callers that need at least one line check for it themselves.
    static std::vector<std::string> Strings(const AssetFile& f, const std::string& path, const json& v) {
        List(f, path, v);
        std::vector<std::string> out;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_string()) f.Fail(At(path, i), "must be a string, got " + Describe(v[i]));
            out.push_back(v[i].get<std::string>());
        }
        return out;
    }

    template <class E>
    static E Enum(const AssetFile& f, const std::string& path, const json& v) {
        const std::string_view type = EnumNames<E>::kTypeName;
        if (!v.is_string()) f.Fail(path, "must be a " + std::string(type) + " name, got " + Describe(v));
        const std::optional<E> value = EnumFromName<E>(v.get<std::string>());
        if (!value) f.Fail(path, "unknown " + std::string(type) + " " + Describe(v));
        return *value;
    }

    // A registered content name; null stands for none where `optional`.
    template <class Found, class FindFn>
    static Found Content(const AssetFile& f, const std::string& path, const json& v, bool optional,
                         const char* kind, FindFn find) {
        // Found{} is a null pointer or an empty optional, depending on the kind, and the lookup is
        // skipped.
        if (optional && v.is_null()) return Found{};
        if (!v.is_string())
            f.Fail(path, std::string("must be a ") + kind + " name" + (optional ? " or null" : "") +
                             ", got " + Describe(v));
        // `find` returns a shared_ptr or an optional; both test false when nothing was found,
        // which lets one check serve all kinds.
        Found found = find(v.get<std::string>());
        if (!found) f.Fail(path, std::string("no ") + kind + " named " + Describe(v));
        return found;
    }

    std::shared_ptr<engine::Material> Material(const AssetFile& f, const std::string& path,
                                               const json& v) const {
        return Content<std::shared_ptr<engine::Material>>(
            f, path, v, false, "material", [&](const std::string& n) { return content.FindMaterial(n); });
    }
    std::shared_ptr<engine::Sprite> Sprite(const AssetFile& f, const std::string& path, const json& v,
                                           bool optional = false) const {
        return Content<std::shared_ptr<engine::Sprite>>(
            f, path, v, optional, "sprite", [&](const std::string& n) { return content.FindSprite(n); });
    }
    // Null is accepted here without the caller asking for it, and becomes a null pointer.
    std::shared_ptr<engine::AudioClip> Clip(const AssetFile& f, const std::string& path,
                                            const json& v) const {
        return Content<std::shared_ptr<engine::AudioClip>>(
            f, path, v, true, "clip", [&](const std::string& n) { return content.FindClip(n); });
    }
    // Empty for none.
    std::string Template(const AssetFile& f, const std::string& path, const json& v, bool optional) const {
        return Content<std::optional<std::string>>(f, path, v, optional, "template",
                                                   [&](const std::string& n) {
                                                       // The catalogue only answers yes or no for
                                                       // templates, so the name itself is wrapped as the
                                                       // thing found.
                                                       return content.HasTemplate(n) ? std::optional(n)
                                                                                     : std::nullopt;
                                                   })
            .value_or("");
    }

    // --- assets

    std::shared_ptr<GameData> LoadGameData(const AssetFile& f) {
        auto data = std::make_shared<GameData>();
        data->gameConfig = Referenced(configs, f, "gameConfig", f.Field("gameConfig"), kGameConfigFields,
                                      &Loader::LoadGameConfig);
        const json& levels = List(f, "levelDatas", f.Field("levelDatas"));
        if (levels.empty()) f.Fail("levelDatas", "must not be empty");
        for (std::size_t i = 0; i < levels.size(); ++i)
            data->levelDatas.push_back(Referenced(levelsByName, f, At("levelDatas", i), levels[i],
                                                  kLevelDataFields, &Loader::LoadLevelData));
        // Uses the same cache as the list above, so a level named in both places is one shared
        // object and its file is read once.
        data->levelData = Referenced(levelsByName, f, "levelData", f.Field("levelData"), kLevelDataFields,
                                     &Loader::LoadLevelData);
        const json& weapons = SlotList<WeaponType>(f, "weaponDatas", f.Field("weaponDatas"), 1);
        for (std::size_t i = 0; i < weapons.size(); ++i) {
            const std::string path = At("weaponDatas", i);
            // Entry 0 is for weapon value 1, entry 4 for value 5.
            const auto slot = static_cast<WeaponType>(i + 1);
            if (weapons[i].is_null()) {
                // The null keeps its place so that later entries stay at their value minus one.
                // LoadGroupData refuses a group that offers such a weapon.
                data->weaponDatas.push_back(nullptr);
                continue;
            }
            auto weapon =
                Referenced(weaponsByName, f, path, weapons[i], kWeaponDataFields, &Loader::LoadWeaponData);
            // The weapon file states its own type, which has to agree with the entry that names
            // it. This also keeps one weapon asset from filling two entries, since it can match
            // only one slot.
            if (weapon->weaponType != slot)
                f.Fail(path, weapons[i].get<std::string>() + " is for " +
                                 std::string(EnumName(weapon->weaponType)) + ", but this entry is for " +
                                 std::string(EnumName(slot)));
            data->weaponDatas.push_back(std::move(weapon));
        }
        return data;
    }

    std::shared_ptr<GameConfig> LoadGameConfig(const AssetFile& f) {
        auto c = std::make_shared<GameConfig>();
        // This list starts at value 0, and only that first entry may be null; every other group
        // needs an icon.
        const json& groups = SlotList<GroupType>(f, "groups", f.Field("groups"), 0);
        for (std::size_t i = 0; i < groups.size(); ++i)
            c->groups.push_back(Sprite(f, At("groups", i), groups[i], i == 0));
        // Any weapon may go without an icon here. The gap becomes an error only when a group
        // offers that weapon, in LoadGroupData.
        const json& weapons = SlotList<WeaponType>(f, "weapons", f.Field("weapons"), 1);
        for (std::size_t i = 0; i < weapons.size(); ++i)
            c->weapons.push_back(Sprite(f, At("weapons", i), weapons[i], true));
        c->barNormal = Sprite(f, "barNormal", f.Field("barNormal"));
        c->barClick = Sprite(f, "barClick", f.Field("barClick"));
        c->gunNormal = Sprite(f, "gunNormal", f.Field("gunNormal"));
        c->gunClick = Sprite(f, "gunClick", f.Field("gunClick"));
        // The key serves both as the field to look up and as the path shown in a message.
        const auto number = [&](const char* key) { return Float(f, key, f.Field(key)); };
        c->BulletSpeed = number("BulletSpeed");
        c->forceBee = number("forceBee");
        c->forceWaterMelon = number("forceWaterMelon");
        c->forceRocket = number("forceRocket");
        c->forceFire = number("forceFire");
        c->forceAk = number("forceAk");
        c->forceElectronic = number("forceElectronic");
        c->forceVampire = number("forceVampire");
        const auto material = [&](const char* key) { return Material(f, key, f.Field(key)); };
        c->bossNormal = material("bossNormal");
        c->bossAngry = material("bossAngry");
        c->bossChay = material("bossChay");
        c->boss25 = material("boss25");
        c->boss50 = material("boss50");
        c->boss75 = material("boss75");
        c->bossDie = material("bossDie");
        c->IsShowDialogBox = Bool(f, "IsShowDialogBox", f.Field("IsShowDialogBox"));
        c->DialogIndex = Int(f, "DialogIndex", f.Field("DialogIndex"));
        c->DisalogBoos = Strings(f, "DisalogBoos", f.Field("DisalogBoos"));
        c->DisalogBoos2 = Strings(f, "DisalogBoos2", f.Field("DisalogBoos2"));
        c->timeShowDialog = number("timeShowDialog");
        // With three lines, 0 to 2 pass. An empty DisalogBoos fails here too, since no index fits
        // it, so it needs no check of its own.
        if (c->DialogIndex < 0 || static_cast<std::size_t>(c->DialogIndex) >= c->DisalogBoos.size())
            f.Fail("DialogIndex", "must pick a line of DisalogBoos (" +
                                      std::to_string(c->DisalogBoos.size()) + " lines), got " +
                                      std::to_string(c->DialogIndex));
        if (c->DisalogBoos2.empty()) f.Fail("DisalogBoos2", "must not be empty");
        if (f.Has("weaponTaunts")) {
            const json& taunts = f.Field("weaponTaunts");
            if (!taunts.is_object()) f.Fail("weaponTaunts", "must be an object, got " + Describe(taunts));
            for (const auto& [weapon, lines] : taunts.items()) {
                // The key converts to a JSON string, so Enum can check it like any other value.
                // The right side of the assignment runs first, so a fault in the lines is reported
                // before an unknown weapon name.
                c->weaponTaunts[Enum<WeaponType>(f, "weaponTaunts", weapon)] =
                    Strings(f, "weaponTaunts." + weapon, lines);
            }
        }
        return c;
    }

    std::shared_ptr<LevelData> LoadLevelData(const AssetFile& f) {
        auto level = std::make_shared<LevelData>();
        const json& hp = List(f, "BossHp", f.Field("BossHp"));
        if (hp.empty()) f.Fail("BossHp", "must not be empty");
        for (std::size_t i = 0; i < hp.size(); ++i) {
            const std::int32_t value = Int(f, At("BossHp", i), hp[i]);
            if (value <= 0) f.Fail(At("BossHp", i), "must be greater than 0, got " + std::to_string(value));
            // More than the boss can hold would be cut down at the first hit.
            if (value > BossController::kMaxHp)
                f.Fail(At("BossHp", i), "must be at most the boss's " +
                                            std::to_string(BossController::kMaxHp) + ", got " +
                                            std::to_string(value));
            level->BossHp.push_back(value);
        }
        // Without the field ParSeconds stays empty, so a loaded level has either no par times or
        // exactly one for each BossHp entry, at the same index.
        if (const json* par = f.OptionalField("ParSeconds")) {
            List(f, "ParSeconds", *par);
            if (par->size() != hp.size())
                f.Fail("ParSeconds", "must have one entry per BossHp entry (" + std::to_string(hp.size()) +
                                         "), got " + std::to_string(par->size()));
            for (std::size_t i = 0; i < par->size(); ++i) {
                const float seconds = Float(f, At("ParSeconds", i), (*par)[i]);
                // The test is made after narrowing to float: 1e-50 is positive as written but
                // becomes 0 as a float, and is refused.
                if (!(seconds > 0))
                    f.Fail(At("ParSeconds", i), "must be greater than 0, got " + Describe((*par)[i]));
                level->ParSeconds.push_back(seconds);
            }
        }
        return level;
    }

    std::shared_ptr<WeaponData> LoadWeaponData(const AssetFile& f) {
        auto weapon = std::make_shared<WeaponData>();
        weapon->damage = Int(f, "damage", f.Field("damage"));
        // Zero damage is allowed.
        if (weapon->damage < 0)
            f.Fail("damage", "must not be negative, got " + std::to_string(weapon->damage));
        weapon->fireRate = Float(f, "fireRate", f.Field("fireRate"));
        // The message shows the number as the author wrote it, not the narrowed float, which may
        // have become 0.
        if (!(weapon->fireRate > 0))
            f.Fail("fireRate", "must be greater than 0, got " + Describe(f.Field("fireRate")));
        weapon->weaponType = Enum<WeaponType>(f, "weaponType", f.Field("weaponType"));
        return weapon;
    }

    // A group may offer only weapons that have data and an icon.
    std::shared_ptr<GroupData> LoadGroupData(const AssetFile& f, const GameData& gameData) const {
        auto group = std::make_shared<GroupData>();
        const json& ids = List(f, "WeaponIds", f.Field("WeaponIds"));
        // An empty list gives a group with no weapons, and the order of the file is kept.
        for (std::size_t i = 0; i < ids.size(); ++i) {
            const std::string path = At("WeaponIds", i);
            const WeaponType type = Enum<WeaponType>(f, path, ids[i]);
            // Has to come before the slot is worked out: value 0 has no slot, and 0 - 1 as a
            // size_t would wrap to an index far outside both lists.
            if (type == WeaponType::None) f.Fail(path, "None is not a weapon");
            // SlotList made weaponDatas and the config's weapons full length from value 1 on,
            // nulls included, so this index fits both and only the null checks remain.
            const auto slot = static_cast<std::size_t>(type) - 1;
            const std::string name(EnumName(type));
            if (!gameData.weaponDatas[slot]) f.Fail(path, name + " has no entry in GameData weaponDatas");
            if (!gameData.gameConfig->weapons[slot])
                f.Fail(path, name + " has no icon in GameConfig weapons");
            group->WeaponIds.push_back(type);
        }
        return group;
    }

    std::shared_ptr<SoundData> LoadSoundData(const AssetFile& f) const {
        auto sounds = std::make_shared<SoundData>();
        const json& collection = f.Field("soundCollection");
        if (!collection.is_object())
            f.Fail("soundCollection", "must be an object, got " + Describe(collection));
        for (const auto& [key, clip] : collection.items()) {
            // The parentheses matter: json{key} can be taken as a list holding the key, which Enum
            // would refuse.
            const SoundType type = Enum<SoundType>(f, "soundCollection", json(key));
            // Parse has already refused repeated keys. A sound written with null gets an entry
            // with a null clip, while a sound left out gets no entry at all.
            sounds->soundCollection.emplace(type, Clip(f, "soundCollection." + key, clip));
        }
        return sounds;
    }

    std::shared_ptr<ObjectPooler> LoadObjectPooler(const AssetFile& f) const {
        auto pooler = std::make_shared<ObjectPooler>();
        // Both lists start at value 0, so an entry's index is its enum value. Only entry 0 may be
        // null, and it is then stored as an empty string.
        const json& effects = SlotList<EffectType>(f, "EffectList", f.Field("EffectList"), 0);
        for (std::size_t i = 0; i < effects.size(); ++i)
            pooler->EffectList.push_back(Template(f, At("EffectList", i), effects[i], i == 0));
        const json& bullets = SlotList<BulletType>(f, "BulletList", f.Field("BulletList"), 0);
        for (std::size_t i = 0; i < bullets.size(); ++i)
            pooler->BulletList.push_back(Template(f, At("BulletList", i), bullets[i], i == 0));
        // The field may be null but must still be written, since Field fails when it is absent.
        pooler->bulletPrefab = Template(f, "bulletPrefab", f.Field("bulletPrefab"), true);
        return pooler;
    }

    Source source;
    const ContentCatalog& content;
    // The caches are keyed by asset name and live only as long as this Loader, so another load
    // reads its files afresh.
    std::map<std::string, std::shared_ptr<GameConfig>> configs;
    std::map<std::string, std::shared_ptr<LevelData>> levelsByName;
    std::map<std::string, std::shared_ptr<WeaponData>> weaponsByName;
};

DataLoadResult Load(Source source, const ContentCatalog& content) {
    try {
        // Success carries an empty message and failure carries no assets, so a caller can go by
        // either one.
        return {Loader(std::move(source), content).LoadAll(), {}};
    } catch (const DataError& e) {
        return {std::nullopt, e.message};
    }
}

}  // namespace

DataLoadResult LoadGameAssets(const std::filesystem::path& dir, const ContentCatalog& content) {
    // `dir` is captured by value, so the functions stored in the Source own their copy of the
    // path.
    const auto fileOf = [dir](const std::string& name) { return (dir / (name + ".json")).string(); };
    const auto read = [fileOf](const std::string& name) -> std::optional<std::string> {
        engine::FileText file = engine::ReadWholeFile(fileOf(name), kMaxDataFileBytes);
        // Only a missing file becomes nullopt, as Root or Referenced knows best who asked for it.
        // Any other fault is thrown with the file's own reason; read is called only while the
        // Loader runs, so Load catches it.
        if (file.fault == engine::FileText::Fault::Missing) return std::nullopt;
        if (!file.Read()) throw DataError{fileOf(name) + ": " + file.Why()};
        // The move is written out because returning a member of a local would otherwise copy the
        // whole text.
        return std::move(file.text);
    };
    return Load({read, fileOf}, content);
}

// The keys are bare asset names without ".json". A text that nothing asks for is never looked at,
// so it causes no error.
DataLoadResult LoadGameAssets(const std::map<std::string, std::string, std::less<>>& texts,
                              const ContentCatalog& content) {
    // Holding `texts` by reference is enough, because Load has finished with the source before
    // this function returns.
    const auto read = [&texts](const std::string& name) -> std::optional<std::string> {
        const auto it = texts.find(name);
        if (it == texts.end()) return std::nullopt;
        return it->second;
    };
    // ".json" is added for messages only, so they name assets much as the folder version does.
    return Load({read, [](const std::string& name) { return name + ".json"; }}, content);
}
