/*
 * Tests keeping painted pictures as files: one painted into a folder is read back byte for byte,
 * and the build's own folder holds exactly what the scene's code paints when run again.
 * PaintPicturesInto and ReadPicturesFrom set where later Painted calls write or look, so they must
 * come before those calls. That setting outlives a test, which is why the fixture puts it back at
 * the end.
 */
#include "content/painted.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "content/game_files.hpp"
#include "content/game_scene.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/scene/world.hpp"
#include "game/data_loader.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> Bytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every picture file in `folder` by name.
std::map<std::string, std::vector<uint8_t>> Pictures(const fs::path& folder) {
    std::map<std::string, std::vector<uint8_t>> pictures;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".rgba")
            pictures[entry.path().filename().string()] = Bytes(entry.path());
    return pictures;
}

class PaintedTest : public ::testing::Test {
  protected:
    // The process id in the folder's name keeps test programs running at the same time out of each
    // other's pictures.
    PaintedTest() { fs::create_directories(dir); }
    ~PaintedTest() override {
        // Reading goes back to the game's folder first, so later tests in this process do not look
        // in the folder removed next.
        content::ReadPicturesFrom(content::GameFilesFolder() / "pictures");
        fs::remove_all(dir);
    }

    const fs::path dir = fs::temp_directory_path() / ("boss_arena_painted_test_" + std::to_string(getpid()));
};

// A small picture whose bytes tell where they are, and whether painting ran.
void Gradient(engine::Texture& t) {
    // Byte 5 becomes 5 * 7 + 1 = 36, and the last of 24 bytes 23 * 7 + 1 = 162, so none wraps or
    // stays zero.
    for (size_t i = 0; i < t.rgba.size(); ++i) t.rgba[i] = static_cast<uint8_t>(i * 7 + 1);
}

TEST_F(PaintedTest, APicturePaintedOnceIsReadBackAsPaintedAndOnlyAMissingOneIsPaintedAgain) {
    content::PaintPicturesInto(dir);
    const auto painted = content::Painted("dots", 3, 2, Gradient);
    ASSERT_EQ(painted->rgba.size(), 24u);
    EXPECT_EQ(painted->rgba[5], 36);
    EXPECT_TRUE(fs::is_regular_file(dir / "dots-3x2.rgba"));

    content::ReadPicturesFrom(dir);
    // The second case has as many bytes as the stored picture, so only its width and height can
    // tell them apart.
    const struct {
        const char* name;
        int width, height;
        bool paints;
    } cases[] = {{"dots", 3, 2, false}, {"dots", 2, 3, true}, {"lines", 3, 2, true}};
    for (const auto& c : cases) {
        bool painting = false;
        const auto read = content::Painted(c.name, c.width, c.height, [&](engine::Texture& t) {
            painting = true;
            for (uint8_t b : t.rgba) EXPECT_EQ(b, 0) << "painting starts from clear bytes";
            Gradient(t);
        });
        EXPECT_EQ(painting, c.paints) << c.name << " " << c.width << "x" << c.height;
        EXPECT_EQ(read->name, c.name);
        EXPECT_EQ(read->width, c.width);
        EXPECT_EQ(read->height, c.height);
        EXPECT_EQ(read->rgba, painted->rgba) << c.name;
    }
}

// The pictures the build painted are the ones the game's code paints now, all of them and only them.
TEST_F(PaintedTest, TheBuildsPicturesAreTheGamesPaintingOfThem) {
    const char* source = std::getenv("BOSS_ARENA_SOURCE");
    ASSERT_NE(source, nullptr) << "BOSS_ARENA_SOURCE is not set";
    content::PaintPicturesInto(dir);
    {
        engine::World world;
        world.AddSystem<engine::AudioSystem>(engine::AudioBackend::Null);
        ContentCatalog catalog = content::RegisterContent(world);
        const DataLoadResult loaded = LoadGameAssets(fs::path(source) / "assets/data", catalog);
        ASSERT_TRUE(loaded.assets) << loaded.error;
        content::BuildGameScene(world, catalog, *loaded.assets);
    }
    const auto fresh = Pictures(dir), built = Pictures(content::GameFilesFolder() / "pictures");
    EXPECT_FALSE(fresh.empty());
    // Equal counts, with each fresh name found among the built ones, leave no room for a stale
    // extra picture.
    EXPECT_EQ(fresh.size(), built.size());
    for (const auto& [name, bytes] : fresh) {
        const auto it = built.find(name);
        ASSERT_NE(it, built.end()) << name << " was not painted by the build";
        // Compared inside EXPECT_TRUE so that a failure prints the name and not two whole
        // pictures.
        EXPECT_TRUE(it->second == bytes) << name << " differs from the build's";
    }
}

}  // namespace
