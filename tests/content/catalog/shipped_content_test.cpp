/*
 * Checks the JSON data files against the content the game registers, in both directions of trust:
 * the shipped names must resolve, and a deliberately misspelt one must be reported. The fixture
 * registers the content in a fresh world and gathers the enumeration names. The name tests read
 * the files as text, walk the parsed values and look each name up, then run the real loader over
 * the same data. The remaining tests use the loaded assets or the catalog to check that sounds
 * load, that the boss's lines fit their bubble and that the cry has its takes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "content/game_scene.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/content_catalog.hpp"
#include "game/data_loader.hpp"
#include "support/engine_fixture.hpp"
#include "vocab/game_config.hpp"
#include "vocab/game_data.hpp"
#include "vocab/game_enums.hpp"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using Texts = std::map<std::string, std::string, std::less<>>;
using engine::Vector3;

// An unset variable gives an empty path rather than an error. SetUp asserts on that, and a fatal
// failure there keeps the test body from running, so the tests never list an empty folder.
fs::path DataFolder() {
    const char* source = std::getenv("BOSS_ARENA_SOURCE");
    return source ? fs::path(source) / "assets" / "data" : fs::path();
}

// Every data file by asset name, as shipped.
Texts ShippedTexts() {
    Texts texts;
    // The listing does not descend into subfolders. The key is the file name without its
    // extension, so GameData.json is stored as "GameData", the form in which one data file refers
    // to another.
    for (const auto& entry : fs::directory_iterator(DataFolder())) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        std::ostringstream text;
        text << in.rdbuf();
        texts.emplace(entry.path().stem().string(), text.str());
    }
    return texts;
}

template <class E>
void AddEnumNames(std::set<std::string, std::less<>>& names) {
    // Counts from 0 to EnumCount - 1, so the enumeration's values must be contiguous from zero.
    // All the enumerations share one set: a name from one is accepted here even in a field meant
    // for another.
    for (int i = 0; i < EnumCount<E>(); ++i) names.emplace(EnumName(static_cast<E>(i)));
}

// A string in the data that reads as a name (letters, digits, underscores) and names nothing the game
// has, with where it was found.
struct Unknown {
    std::string where;
    std::string name;
    // Lets EXPECT_EQ compare a whole list with an empty one, so that a failure prints each unknown
    // name instead of just a count.
    bool operator==(const Unknown&) const = default;
};

// Must stay in the same namespace as Unknown, where GoogleTest finds it by argument-dependent
// lookup when it prints a failed comparison.
std::ostream& operator<<(std::ostream& out, const Unknown& u) {
    return out << u.where << ": " << u.name;
}

// The real registered content in a world of its own, the way the game registers it.
class ShippedContentTest : public testing_support::EngineFixture {
  protected:
    void SetUp() override {
        ASSERT_FALSE(DataFolder().empty()) << "BOSS_ARENA_SOURCE is not set";
        World().AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        catalog = content::RegisterContent(World());
        AddEnumNames<WeaponType>(enumNames);
        AddEnumNames<GroupType>(enumNames);
        AddEnumNames<DirectionType>(enumNames);
        AddEnumNames<WeaponState>(enumNames);
        AddEnumNames<EffectType>(enumNames);
        AddEnumNames<BulletType>(enumNames);
        AddEnumNames<SoundType>(enumNames);
    }

    // Walks every value of every file, whatever its field: a name added to the data is checked with
    // no change here. Free text (the boss's lines) has spaces or punctuation and is passed over; object
    // keys are field names or enumeration names, which the loader checks.
    std::vector<Unknown> UnknownNames(const Texts& texts) {
        // One list is shared by the whole recursion over every file. A name used wrongly in two
        // places is listed twice, once for each place.
        std::vector<Unknown> unknown;
        for (const auto& [asset, text] : texts) Walk(texts, json::parse(text), asset + ".json", unknown);
        return unknown;
    }

    // A name counts as known if any one kind of content has it, whatever kind the field needs. The
    // tests pair this check with LoadGameAssets for that reason. A template must also load into
    // the world, and the load is tried only when HasTemplate accepts the name.
    bool Known(const Texts& texts, const std::string& name) {
        return texts.contains(name) || catalog.FindMaterial(name) || catalog.FindSprite(name) ||
               catalog.FindClip(name) || (catalog.HasTemplate(name) && World().LoadTemplate(name)) ||
               enumNames.contains(name);
    }

    // Builds the location on the way down: a key adds a space and its text, an array element adds
    // its index. The value "x" in {"a": {"b": ["x"]}} of GameData.json is found at "GameData.json
    // a b[0]". Numbers, booleans and nulls match no branch and are skipped.
    void Walk(const Texts& texts, const json& v, const std::string& where, std::vector<Unknown>& unknown) {
        if (v.is_object()) {
            for (const auto& [key, item] : v.items()) Walk(texts, item, where + " " + key, unknown);
        } else if (v.is_array()) {
            for (std::size_t i = 0; i < v.size(); ++i)
                Walk(texts, v[i], where + "[" + std::to_string(i) + "]", unknown);
        } else if (v.is_string()) {
            const std::string name = v.get<std::string>();
            // "LevelData_2" is checked, while "Come here!" is passed over for its space and
            // exclamation mark. A spoken line of a single bare word would count as a name and be
            // reported unless something is registered under it. An empty string is not a name.
            const bool readsAsName =
                !name.empty() && name.find_first_not_of(
                                     "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                     "0123456789_") == std::string::npos;
            if (readsAsName && !Known(texts, name)) unknown.push_back({where, name});
        }
    }

    ContentCatalog catalog;
    std::set<std::string, std::less<>> enumNames;
};

TEST_F(ShippedContentTest, EveryNameTheDataGivesIsRegistered) {
    const Texts texts = ShippedTexts();
    // Without this an empty folder would pass the next check, since no files means no unknown
    // names.
    ASSERT_TRUE(texts.contains("GameData"));
    EXPECT_EQ(UnknownNames(texts), std::vector<Unknown>{});
    // The loader resolves each name as the kind its field wants (material, sprite, clip, template).
    const DataLoadResult loaded = LoadGameAssets(DataFolder(), catalog);
    EXPECT_TRUE(loaded.assets) << loaded.error;
}

TEST_F(ShippedContentTest, ANameMissingFromTheContentIsCaught) {
    // The name is renamed where it is last written in the file: the value, not a key of the same text.
    struct Case {
        const char* asset;
        const char* name;
        const char* renamed;
    };
    // Each new name differs from a real one by a small edit and must not itself exist in the
    // content. If LevelData_3 were ever added as a data file, the last case would stop proving
    // anything and need another name.
    const Case cases[] = {
        {"GameConfig", "bossAngry", "bossAngri"},        // a material
        {"GameConfig", "weaponRocket", "weaponRockit"},  // a sprite
        {"SoundData", "CapRang", "CapRan"},              // a clip
        {"MusicData", "Music", "Musik"},                 // the music
        {"ObjectPooler", "NemDua", "NemDuo"},            // a template
        {"GameData", "LevelData_2", "LevelData_3"},      // another data file
    };
    const Texts shipped = ShippedTexts();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.renamed);
        // A new copy for each case, so that the edit of one case does not show up in the next.
        Texts texts = shipped;
        std::string& text = texts.at(c.asset);
        // The quotes are part of the search, so "Music" cannot match inside "MusicData". They are
        // put back with the new name, which keeps the text valid JSON.
        const std::string quoted = std::string("\"") + c.name + "\"";
        const std::size_t at = text.rfind(quoted);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, quoted.size(), std::string("\"") + c.renamed + "\"");
        const std::string renamed = c.renamed;

        const std::vector<Unknown> unknown = UnknownNames(texts);
        // Exactly one: the changed name is noticed, and nothing else in the shipped files is
        // reported along with it.
        ASSERT_EQ(unknown.size(), 1u);
        EXPECT_EQ(unknown[0].name, renamed);
        EXPECT_TRUE(unknown[0].where.starts_with(std::string(c.asset) + ".json")) << unknown[0];
        // Passes the edited texts themselves, so the files on disk are never touched. The error
        // has to quote the bad name for someone editing the data to find it.
        const DataLoadResult loaded = LoadGameAssets(texts, catalog);
        EXPECT_FALSE(loaded.assets);
        EXPECT_NE(loaded.error.find(renamed), std::string::npos) << loaded.error;
    }
}

TEST_F(ShippedContentTest, EverySoundTheGamePlaysHasAClipThatLoads) {
    const DataLoadResult loaded = LoadGameAssets(DataFolder(), catalog);
    // Fatal, because the table below dereferences loaded.assets. Its raw pointers remain valid as
    // loaded lives to the end of the test.
    ASSERT_TRUE(loaded.assets) << loaded.error;
    // The effects the weapons, projectiles and boss play, and the background music.
    const std::pair<SoundData*, SoundType> played[] = {
        {loaded.assets->effectSoundData.get(), SoundType::Ak},
        {loaded.assets->effectSoundData.get(), SoundType::Flame},
        {loaded.assets->effectSoundData.get(), SoundType::Electric},
        {loaded.assets->effectSoundData.get(), SoundType::Rocket},
        {loaded.assets->effectSoundData.get(), SoundType::OngChich},
        {loaded.assets->effectSoundData.get(), SoundType::WaterMelon},
        {loaded.assets->effectSoundData.get(), SoundType::BossLa},
        {loaded.assets->effectSoundData.get(), SoundType::CapRang},
        {loaded.assets->musicData.get(), SoundType::None},
    };
    for (const auto& [table, type] : played) {
        SCOPED_TRACE(EnumName(type));
        const std::shared_ptr<engine::AudioClip> clip = table->GetSound(type);
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->LoadAudioData());
        // A twentieth of a second's worth of frames at the engine's sample rate, so a clip that
        // decodes to nothing or to a mere scrap fails.
        EXPECT_GT(clip->SampleFrames(), engine::kAudioSampleRate / 20);
        // Does nothing for a clip without takes. Where there are some, their state is checked
        // without loading them here, so the clip's own LoadAudioData must have loaded them too.
        for (const auto& take : clip->Takes()) {
            EXPECT_EQ(take->LoadState(), engine::AudioDataLoadState::Loaded) << take->Name();
            EXPECT_GT(take->SampleFrames(), engine::kAudioSampleRate / 20) << take->Name();
        }
    }
    EXPECT_FALSE(log.Contains("could not be loaded"));
}

// Each of the boss's lines, as the bubble lays it out, stays inside the bubble's panel.
TEST_F(ShippedContentTest, EveryLineOfTheBossFitsItsBubble) {
    const DataLoadResult loaded = LoadGameAssets(DataFolder(), catalog);
    ASSERT_TRUE(loaded.assets) << loaded.error;
    content::BuildGameScene(World(), catalog, *loaded.assets);
    engine::SceneObject* line = World().FindByName("txtDialog");
    engine::SceneObject* panel = World().FindByName("bubblePanel");
    ASSERT_TRUE(line && panel);
    // Both local positions are measured from this shared parent, which is what makes their
    // difference a valid offset further down.
    ASSERT_EQ(line->GetTransform().Parent(), panel->GetTransform().Parent());
    auto& text = *line->GetComponent<engine::TextMesh>();
    const auto [panelLo, panelHi] = panel->GetComponent<engine::MeshRenderer>()->mesh->Bounds();
    const GameConfig& config = *loaded.assets->gameData->gameConfig;
    std::vector<std::string> lines = config.DisalogBoos;
    lines.insert(lines.end(), config.DisalogBoos2.begin(), config.DisalogBoos2.end());
    // Guards against a pass with no line tested, should both lists in the configuration be empty.
    ASSERT_FALSE(lines.empty());
    for (const std::string& said : lines) {
        text.SetText(said);
        auto [lo, hi] = text.GetMesh()->Bounds();
        // Moves the text's bounds into the panel's space. With the line at y 2 and the panel at y
        // 1, text from -0.5 to 0.5 is compared as 0.5 to 1.5. Only positions are used, so a scale
        // or rotation on either object would not be taken into account.
        const Vector3 offset = line->GetTransform().LocalPosition() - panel->GetTransform().LocalPosition();
        lo += offset;
        hi += offset;
        EXPECT_TRUE(lo.x >= panelLo.x && hi.x <= panelHi.x && lo.y >= panelLo.y && hi.y <= panelHi.y)
            << '"' << said << "\" runs from (" << lo.x << ", " << lo.y << ") to (" << hi.x << ", " << hi.y
            << ") in a panel from (" << panelLo.x << ", " << panelLo.y << ") to (" << panelHi.x << ", "
            << panelHi.y << ")";
    }
}

TEST_F(ShippedContentTest, TheBossCriesInThreeTakes) {
    const std::shared_ptr<engine::AudioClip> cry = catalog.FindClip("BossLa");
    ASSERT_NE(cry, nullptr);
    std::vector<std::string> takes;
    for (const auto& take : cry->Takes()) takes.push_back(take->Name());
    // Takes lists the further recordings and not the clip itself, so two entries and BossLa make
    // three. The order counts in this comparison. BossLa2, itself a take, must have none of its
    // own.
    EXPECT_EQ(takes, (std::vector<std::string>{"BossLa2", "BossLa3"}));
    for (const char* single : {"Ak", "Flame", "Music", "BossLa2"})
        EXPECT_TRUE(catalog.FindClip(single)->Takes().empty()) << single;
}

}  // namespace
