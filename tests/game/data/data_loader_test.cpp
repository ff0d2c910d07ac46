#include "game/data_loader.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

#include "support/stand_in_content.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Takes the source tree from the environment, so the tests do not depend on the folder they are
// started in.
fs::path ShippedDir() {
    const char* source = std::getenv("BOSS_ARENA_SOURCE");
    // Building a path from a null pointer is undefined, so an unset variable has to stop here.
    // GoogleTest reports the exception as a failure of the running test.
    if (source == nullptr) throw std::runtime_error("BOSS_ARENA_SOURCE is not set");
    return fs::path(source) / "assets" / "data";
}

// The shipped data files, by asset name.
std::map<std::string, std::string, std::less<>> ShippedTexts() {
    // The transparent std::less<> lets the map be searched with a string view or a literal without
    // building a std::string first.
    std::map<std::string, std::string, std::less<>> texts;
    // Entries are not filtered by extension, so whatever lies in the folder becomes a text of the
    // set.
    for (const auto& entry : fs::directory_iterator(ShippedDir())) {
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        // stem() drops the folder and the extension: ".../GameConfig.json" is stored under
        // "GameConfig", the name by which the data files refer to each other.
        texts[entry.path().stem().string()] = text.str();
    }
    return texts;
}

// Compares mostly against the catalog and the enum names, so a list that is shifted by one entry
// or a reference that is bound to the wrong object shows up here.
TEST(DataLoader, LoadsTheShippedSet) {
    const ContentCatalog content = testing_support::StandInContent();
    const DataLoadResult result = LoadGameAssets(ShippedDir(), content);
    // Has to be an ASSERT: the lines below dereference the result, which is empty when loading
    // failed.
    ASSERT_TRUE(result.assets) << result.error;
    const GameAssets& assets = *result.assets;
    const GameData& data = *assets.gameData;

    // The authored level is one of the level list, so choosing a level swaps between shared assets.
    ASSERT_EQ(data.levelDatas.size(), 2u);
    // This compares the pointers, not the contents: an equal second copy of the level would fail.
    EXPECT_EQ(data.levelData, data.levelDatas[0]);
    ASSERT_EQ(data.weaponDatas.size(), 10u);
    for (std::size_t i = 0; i < data.weaponDatas.size(); ++i) {
        // The list has no entry for None, so index i belongs to the enum value i + 1: index 0 is
        // Ak.
        const auto type = static_cast<WeaponType>(i + 1);
        // These two types have a place in both lists but no data and no icon. The continue keeps
        // the checks below from dereferencing their null entries.
        if (type == WeaponType::AXIT || type == WeaponType::EGG) {
            EXPECT_EQ(data.weaponDatas[i], nullptr) << EnumName(type);
            EXPECT_EQ(data.gameConfig->weapons[i], nullptr) << EnumName(type);
            continue;
        }
        ASSERT_NE(data.weaponDatas[i], nullptr) << EnumName(type);
        EXPECT_EQ(data.weaponDatas[i]->weaponType, type);
        // Ties the icon's position to the type: for Ak the sprite must be called "weaponAk".
        EXPECT_EQ(data.gameConfig->weapons[i]->name, "weapon" + std::string(EnumName(type)));
    }
    // The config must hold the catalog's own material object, not another one of the same name.
    EXPECT_EQ(data.gameConfig->bossChay, content.FindMaterial("bossChay"));
    EXPECT_EQ(data.gameConfig->GetDiablogBoss(), data.gameConfig->DisalogBoos[0]);
    // Every weapon of the bar answers with lines of its own.
    for (const auto& group : assets.groupDatas)
        for (const WeaponType weapon : group->WeaponIds)
            EXPECT_FALSE(data.gameConfig->weaponTaunts.at(weapon).empty()) << EnumName(weapon);

    ASSERT_EQ(assets.groupDatas.size(), 5u);
    EXPECT_EQ(assets.groupDatas[0]->WeaponIds, (std::vector{WeaponType::Ak, WeaponType::Pistol}));

    // One effect clip per sound type, named after it.
    for (int t = 1; t < EnumCount<SoundType>(); ++t) {
        // Starting at 1 leaves out None, which the music data uses as its key further down.
        const auto type = static_cast<SoundType>(t);
        const auto clip = assets.effectSoundData->GetSound(type);
        ASSERT_NE(clip, nullptr) << EnumName(type);
        EXPECT_EQ(clip->Name(), EnumName(type));
    }
    EXPECT_EQ(assets.musicData->GetSound(SoundType::None)->Name(), "Music");

    // The pooler's lists are indexed by the enum value itself, with None at 0, unlike the weapon
    // lists above. at() throws if a list is too short, which fails the test instead of reading
    // past the end.
    EXPECT_EQ(assets.pooler->EffectList.at(static_cast<std::size_t>(EffectType::RocketExplosion)),
              "RocketExplosion");
    EXPECT_EQ(assets.pooler->BulletList.at(static_cast<std::size_t>(BulletType::VampireBullet)),
              "VampireBullet");
    EXPECT_EQ(assets.pooler->EffectList[0], "");
}

// The edits below build on one another in the same map: the config without taunts is still in
// place when the weapon file is replaced.
TEST(DataLoader, LoadsFromTextsInMemory) {
    auto texts = ShippedTexts();
    const ContentCatalog content = testing_support::StandInContent();
    const DataLoadResult loaded = LoadGameAssets(texts, content);
    ASSERT_TRUE(loaded.assets) << loaded.error;
    EXPECT_EQ(loaded.assets->gameData->levelData->BossHp.front(), 1000);

    // The weapons' taunts are optional.
    json config = json::parse(texts["GameConfig"]);
    // Erases the field instead of emptying it, since the point is that the key may be absent.
    config.erase("weaponTaunts");
    texts["GameConfig"] = config.dump();
    const DataLoadResult plain = LoadGameAssets(texts, content);
    ASSERT_TRUE(plain.assets) << plain.error;
    EXPECT_TRUE(plain.assets->gameData->gameConfig->weaponTaunts.empty());

    // Zero is the first value refused, as the rate must be above it. With texts in memory there is
    // no folder to report, so the message starts with the bare file name.
    texts["WeaponData_Ak"] = R"({"damage": 1, "fireRate": 0, "weaponType": "Ak"})";
    EXPECT_EQ(LoadGameAssets(texts, content).error,
              "WeaponData_Ak.json: fireRate: must be greater than 0, got 0");
}

// A level may leave its par times out: it gets none, and the game its default.
TEST(DataLoader, ParTimesAreOptional) {
    auto texts = ShippedTexts();
    const ContentCatalog content = testing_support::StandInContent();
    // Shows that the shipped level does have par times, so the empty list further down can only
    // come from the edit.
    ASSERT_EQ(LoadGameAssets(texts, content).assets->gameData->levelData->ParSeconds.size(), 6u);
    // Replaces the whole text, which drops ParSeconds while keeping the boss health values that a
    // level must have.
    texts["LevelData"] = R"({"BossHp": [1000, 2000]})";
    const DataLoadResult loaded = LoadGameAssets(texts, content);
    ASSERT_TRUE(loaded.assets) << loaded.error;
    EXPECT_TRUE(loaded.assets->gameData->levelData->ParSeconds.empty());
    // With an empty list the lookup has to fall back to the default instead of indexing into it.
    EXPECT_EQ(loaded.assets->gameData->GetCurrentPar(1), LevelData::kDefaultParSeconds);
}

// A shipped file cut short anywhere never loads, and the error names that file.
TEST(DataLoader, RejectsEveryCutOfAFile) {
    // Built once for the whole test, because the loops below load the set once for each cut.
    const ContentCatalog content = testing_support::StandInContent();
    for (const char* name : {"WeaponData_Ak", "ObjectPooler", "SoundData"}) {
        // Fresh texts for each name; otherwise the last cut of the previous file would still be in
        // the set and be blamed instead.
        auto texts = ShippedTexts();
        const std::string whole = texts[name];
        // The text past the closing brace is only white space.
        for (std::size_t length = 0; length < whole.find_last_of('}'); ++length) {
            // Lengths run from 0, an empty text, up to one less than the index of the last brace,
            // so no cut contains the closing brace.
            texts[name] = whole.substr(0, length);
            const DataLoadResult result = LoadGameAssets(texts, content);
            // Stops at the first cut that loads, rather than repeating the failure for the lengths
            // after it.
            ASSERT_FALSE(result.assets) << name << " cut at " << length;
            // rfind with position 0 can match only at the start, so this is a test for the prefix.
            EXPECT_EQ(result.error.rfind(std::string(name) + ".json: ", 0), 0u) << result.error;
            // The JSON library's own messages may be passed on here, and the error has to stay on
            // one line.
            EXPECT_EQ(result.error.find('\n'), std::string::npos) << result.error;
        }
    }
}

// A data file that is not text to read says what it is instead, unread: an oversized one once took
// seconds and hundreds of MB, a FIFO blocked the game.
TEST(DataLoader, AFolderASpecialFileOrAnOversizedFileIsNamedForWhatItIs) {
    // mkdtemp writes the generated letters over the X's in place, so it needs a writable buffer
    // that ends in six of them.
    std::string pattern = (fs::temp_directory_path() / "data_loader_test_XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    // make puts the wrong kind of file at the given path; fault is what the error must say after
    // that path.
    struct Case {
        const char* asset;
        std::function<void(const fs::path&)> make;
        const char* fault;
    } cases[] = {
        {"GameData", [](const fs::path& p) { fs::create_directory(p); }, "is a folder"},
        {"ObjectPooler", [](const fs::path& p) { fs::resize_file(p, (16u << 20) + 1); },
         "is larger than 16 MB"},
        {"SoundData", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        // Removes the folder together with the previous case's odd file. The copy below then
        // creates it anew, so that one file at a time is wrong.
        fs::remove_all(dir);
        fs::copy(ShippedDir(), dir);
        const fs::path file = dir / (std::string(c.asset) + ".json");
        // resize_file needs an existing file, so the pooler's stays and is grown to 16 * 1048576 +
        // 1 = 16777217 bytes, one over the limit. The folder and the FIFO need the name to be
        // free.
        if (std::string(c.asset) != "ObjectPooler") fs::remove(file);
        // A failed ASSERT inside make leaves only the lambda, so the load below still runs.
        c.make(file);
        const DataLoadResult result = LoadGameAssets(dir, testing_support::StandInContent());
        EXPECT_FALSE(result.assets);
        EXPECT_EQ(result.error, file.string() + ": " + c.fault);
    }
    fs::remove_all(dir);
}

// --- bad files: each case is one small edit of the shipped set

// Rewrites the text of one file; nothing deletes the file.
using Edit = std::function<std::optional<std::string>(const std::string&)>;

// Takes a JSON pointer: "/BossHp/1" replaces the second element, while "/firerate" adds a field
// that was not there. The closure outlives this call, so it has to capture by value.
Edit Set(const std::string& pointer, json value) {
    return [=](const std::string& text) {
        json doc = json::parse(text);
        doc[json::json_pointer(pointer)] = value;
        return std::optional(doc.dump());
    };
}

// Takes a plain key of the top-level object, not a JSON pointer as Set does.
Edit Remove(const std::string& key) {
    return [=](const std::string& text) {
        json doc = json::parse(text);
        doc.erase(key);
        return std::optional(doc.dump());
    };
}

// Ignores the old text and parses nothing, which allows texts that a parsed document cannot hold,
// such as a cut-off object or a key written twice.
Edit Text(std::string replacement) {
    return [=](const std::string&) { return std::optional(replacement); };
}

Edit Delete() {
    return [](const std::string&) { return std::optional<std::string>(); };
}

// asset is the file that gets edited, which need not be the file that the error names: deleting
// LevelData_2 is reported for GameData, which refers to it.
struct BadCase {
    const char* asset;
    Edit edit;
    const char* expected;  // "{dir}" stands for the data folder
};

// GoogleTest finds this by argument-dependent lookup and prints the expected message for a case;
// without it the struct would be shown as raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.expected;
}

// Each case works on its own copy of the shipped folder, so an edit cannot leak into another case,
// even when cases run in parallel.
class DataLoaderBadFile : public ::testing::TestWithParam<BadCase> {
  protected:
    DataLoaderBadFile() {
        std::string pattern = (fs::temp_directory_path() / "data_loader_test_XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
        fs::copy(ShippedDir(), dir);
    }
    // Runs after failed assertions too, so a failing case leaves no folder behind.
    ~DataLoaderBadFile() override { fs::remove_all(dir); }

    fs::path dir;
};

TEST_P(DataLoaderBadFile, NamesFileFieldAndFault) {
    const BadCase& c = GetParam();
    const fs::path file = dir / (std::string(c.asset) + ".json");
    std::ifstream in(file);
    std::ostringstream original;
    original << in.rdbuf();
    in.close();
    // An empty optional means that the file is to be deleted; an edit to an empty string would
    // still write a file.
    const std::optional<std::string> edited = c.edit(original.str());
    if (edited)
        std::ofstream(file) << *edited;
    else
        fs::remove(file);

    const DataLoadResult result = LoadGameAssets(dir, testing_support::StandInContent());

    std::string expected = c.expected;
    // Replaces each occurrence, as the messages about a missing referenced file contain the folder
    // twice. The 5 is the length of "{dir}".
    for (std::size_t at; (at = expected.find("{dir}")) != std::string::npos;)
        expected.replace(at, 5, dir.string());
    EXPECT_FALSE(result.assets);
    // Compares the whole message, so a change of wording in the loader has to be followed in the
    // table.
    EXPECT_EQ(result.error, expected);
}

// Several values sit just past a limit: 1000001 for a maximum of 1000000, or DialogIndex 3 for
// three lines numbered 0 to 2. Others exceed a type: 3000000000 does not fit a signed 32-bit
// integer, and 1e39 is above the largest float, about 3.4e38. Removing icon 3 hits Rocket, since
// that list starts at Ak with index 0; the fault appears in the group that uses the weapon.
const BadCase kBadCases[] = {
    // files
    {"GameData", Delete(), "{dir}/GameData.json: not found"},
    {"GroupData_Clown", Delete(), "{dir}/GroupData_Clown.json: not found"},
    {"LevelData_2", Delete(), "{dir}/GameData.json: levelDatas[1]: {dir}/LevelData_2.json not found"},
    {"GameData", Set("/gameConfig", "GameConfig2"),
     "{dir}/GameData.json: gameConfig: {dir}/GameConfig2.json not found"},
    {"GameData", Set("/levelData", "../data/LevelData"),
     "{dir}/GameData.json: levelData: \"../data/LevelData\" is not an asset name"},
    {"GameData", Set("/levelData", 2), "{dir}/GameData.json: levelData: must be an asset name, got 2"},
    // an asset of another kind is read as the kind the field wants
    {"GameData", Set("/levelData", "WeaponData_Ak"), "{dir}/WeaponData_Ak.json: unknown field \"damage\""},
    // text
    {"WeaponData_Ak", Text(R"({"damage": 12,)"),
     "{dir}/WeaponData_Ak.json: not valid JSON: parse error at line 1, column 15: syntax error while parsing "
     "object key - unexpected end of input; expected string literal"},
    {"WeaponData_Ak", Text(R"({"damage": 1e400, "fireRate": 0.1, "weaponType": "Ak"})"),
     "{dir}/WeaponData_Ak.json: not valid JSON: number overflow parsing '1e400'"},
    {"WeaponData_Ak", Text(R"({"damage": 12, "fireRate": 0.1, "weaponType": "Ak", "damage": 0})"),
     "{dir}/WeaponData_Ak.json: field \"damage\" is written twice"},
    {"SoundData", Text(R"({"soundCollection": {"Ak": "Ak", "Ak": "Flame"}})"),
     "{dir}/SoundData.json: field \"Ak\" is written twice"},
    {"WeaponData_Ak", Text("[12, 0.1]"), "{dir}/WeaponData_Ak.json: must be a JSON object, got a list"},
    // fields
    {"WeaponData_Ak", Remove("fireRate"), "{dir}/WeaponData_Ak.json: fireRate: missing"},
    {"WeaponData_Ak", Set("/firerate", 0.1), "{dir}/WeaponData_Ak.json: unknown field \"firerate\""},
    {"WeaponData_Ak", Set("/damage", "12"),
     "{dir}/WeaponData_Ak.json: damage: must be a 32-bit integer, got \"12\""},
    {"WeaponData_Ak", Set("/damage", 3000000000u),
     "{dir}/WeaponData_Ak.json: damage: must be a 32-bit integer, got 3000000000"},
    {"WeaponData_Ak", Set("/damage", -1), "{dir}/WeaponData_Ak.json: damage: must not be negative, got -1"},
    {"WeaponData_Ak", Set("/fireRate", 0),
     "{dir}/WeaponData_Ak.json: fireRate: must be greater than 0, got 0"},
    {"WeaponData_Ak", Set("/fireRate", -0.5),
     "{dir}/WeaponData_Ak.json: fireRate: must be greater than 0, got -0.5"},
    {"WeaponData_Ak", Set("/fireRate", "fast"),
     "{dir}/WeaponData_Ak.json: fireRate: must be a number, got \"fast\""},
    {"WeaponData_Ak", Set("/weaponType", "AK"),
     "{dir}/WeaponData_Ak.json: weaponType: unknown WeaponType \"AK\""},
    {"WeaponData_Ak", Set("/weaponType", 1),
     "{dir}/WeaponData_Ak.json: weaponType: must be a WeaponType name, got 1"},
    {"GameConfig", Set("/forceAk", 1e39),
     "{dir}/GameConfig.json: forceAk: must fit a 32-bit float, got 1e+39"},
    {"GameConfig", Set("/DialogIndex", 0.5),
     "{dir}/GameConfig.json: DialogIndex: must be a 32-bit integer, got 0.5"},
    {"GameConfig", Set("/IsShowDialogBox", "yes"),
     "{dir}/GameConfig.json: IsShowDialogBox: must be true or false, got \"yes\""},
    {"GameConfig", Set("/DisalogBoos2/0", 1),
     "{dir}/GameConfig.json: DisalogBoos2[0]: must be a string, got 1"},
    {"GameConfig", Set("/weaponTaunts", json::array()),
     "{dir}/GameConfig.json: weaponTaunts: must be an object, got a list"},
    {"GameConfig", Set("/weaponTaunts/Rifle", json::array({"Hi"})),
     "{dir}/GameConfig.json: weaponTaunts: unknown WeaponType \"Rifle\""},
    {"GameConfig", Set("/weaponTaunts/Ak", "Hi"),
     "{dir}/GameConfig.json: weaponTaunts.Ak: must be a list, got \"Hi\""},
    {"GameConfig", Set("/weaponTaunts/Bee/1", 2),
     "{dir}/GameConfig.json: weaponTaunts.Bee[1]: must be a string, got 2"},
    // rules of the data
    {"LevelData", Set("/BossHp", json::array()), "{dir}/LevelData.json: BossHp: must not be empty"},
    {"LevelData", Set("/BossHp/1", 0), "{dir}/LevelData.json: BossHp[1]: must be greater than 0, got 0"},
    {"LevelData_2", Set("/BossHp/2", -5),
     "{dir}/LevelData_2.json: BossHp[2]: must be greater than 0, got -5"},
    {"LevelData", Set("/BossHp/0", 1000001),
     "{dir}/LevelData.json: BossHp[0]: must be at most the boss's 1000000, got 1000001"},
    {"LevelData", Set("/ParSeconds", json::array({10, 20})),
     "{dir}/LevelData.json: ParSeconds: must have one entry per BossHp entry (6), got 2"},
    {"LevelData", Set("/ParSeconds/3", 0),
     "{dir}/LevelData.json: ParSeconds[3]: must be greater than 0, got 0"},
    {"LevelData_2", Set("/ParSeconds/0", "slow"),
     "{dir}/LevelData_2.json: ParSeconds[0]: must be a number, got \"slow\""},
    {"LevelData", Set("/ParSeconds", 12), "{dir}/LevelData.json: ParSeconds: must be a list, got 12"},
    {"GameData", Set("/levelDatas", json::array()), "{dir}/GameData.json: levelDatas: must not be empty"},
    {"GameConfig", Set("/DialogIndex", 3),
     "{dir}/GameConfig.json: DialogIndex: must pick a line of DisalogBoos (3 lines), got 3"},
    {"GameConfig", Set("/DialogIndex", -1),
     "{dir}/GameConfig.json: DialogIndex: must pick a line of DisalogBoos (3 lines), got -1"},
    {"GameConfig", Set("/DisalogBoos2", json::array()),
     "{dir}/GameConfig.json: DisalogBoos2: must not be empty"},
    {"GameData", Set("/weaponDatas/0", "WeaponData_Pistol"),
     "{dir}/GameData.json: weaponDatas[0]: WeaponData_Pistol is for Pistol, but this entry is for Ak"},
    {"GameData", Set("/weaponDatas", json::array({"WeaponData_Ak"})),
     "{dir}/GameData.json: weaponDatas: must have 10 entries, one per WeaponType from Ak, got 1"},
    {"GroupData_Chair", Set("/WeaponIds/0", "AXIT"),
     "{dir}/GroupData_Chair.json: WeaponIds[0]: AXIT has no entry in GameData weaponDatas"},
    {"GameConfig", Set("/weapons/3", nullptr),
     "{dir}/GroupData_Chair.json: WeaponIds[0]: Rocket has no icon in GameConfig weapons"},
    {"GroupData_Chair", Set("/WeaponIds/0", "None"),
     "{dir}/GroupData_Chair.json: WeaponIds[0]: None is not a weapon"},
    // content references
    {"GameConfig", Set("/bossChay", "bossBurnt"),
     "{dir}/GameConfig.json: bossChay: no material named \"bossBurnt\""},
    {"GameConfig", Set("/bossDie", nullptr),
     "{dir}/GameConfig.json: bossDie: must be a material name, got null"},
    {"GameConfig", Set("/weapons/0", "weaponAK"),
     "{dir}/GameConfig.json: weapons[0]: no sprite named \"weaponAK\""},
    {"GameConfig", Set("/groups/1", nullptr),
     "{dir}/GameConfig.json: groups[1]: must be a sprite name, got null"},
    {"GameConfig", Set("/groups", json::array({nullptr})),
     "{dir}/GameConfig.json: groups: must have 6 entries, one per GroupType from None, got 1"},
    {"SoundData", Set("/soundCollection/Ak", "Akk"),
     "{dir}/SoundData.json: soundCollection.Ak: no clip named \"Akk\""},
    {"MusicData", Set("/soundCollection/Fire", "Music"),
     "{dir}/MusicData.json: soundCollection: unknown SoundType \"Fire\""},
    {"ObjectPooler", Set("/EffectList/3", "Boom"),
     "{dir}/ObjectPooler.json: EffectList[3]: no template named \"Boom\""},
    {"ObjectPooler", Set("/BulletList/5", nullptr),
     "{dir}/ObjectPooler.json: BulletList[5]: must be a template name, got null"},
    {"ObjectPooler", Set("/EffectList", json::array({nullptr})),
     "{dir}/ObjectPooler.json: EffectList: must have 7 entries, one per EffectType from None, got 1"},
};

INSTANTIATE_TEST_SUITE_P(Cases, DataLoaderBadFile, ::testing::ValuesIn(kBadCases),
                         [](const ::testing::TestParamInfo<BadCase>& info) {
                             // Test names must be unique, and many cases edit the same asset, so
                             // the index goes in front: the first case is "0_GameData".
                             return std::to_string(info.index) + "_" + info.param.asset;
                         });

}  // namespace
