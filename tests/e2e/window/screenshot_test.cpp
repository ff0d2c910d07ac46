// The windowed game under Xvfb draws the arena: its screenshot shows the boss where the camera's own
// projection puts its bones.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>

#include "content/arena.hpp"
#include "content/looks.hpp"
#include "game/content_catalog.hpp"
#include "e2e/game_binary.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/world.hpp"
#include "engine/screen/screen.hpp"

namespace {

struct Pixel {
    int r, g, b;
};

class Picture {
  public:
    explicit Picture(const std::string& path) {
        data = stbi_load(path.c_str(), &width, &height, &channels, 3);
    }
    ~Picture() { stbi_image_free(data); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Loaded() const { return data != nullptr; }
    // Screen points count from the bottom left; the picture's rows from the top.
    Pixel At(int x, int yFromBottom) const {
        const unsigned char* p = data + (static_cast<size_t>(height - 1 - yFromBottom) * width + x) * 3;
        return {p[0], p[1], p[2]};
    }
    int width = 0, height = 0, channels = 0;
    unsigned char* data = nullptr;
};

class ScreenshotTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!e2e::OnPath("xvfb-run")) GTEST_SKIP() << "xvfb-run is not installed (Debian package xvfb)";
        game = e2e::GameBinary();
        ASSERT_TRUE(std::filesystem::exists(game)) << game << " is not built";
        shot = std::filesystem::temp_directory_path() /
               ("boss_arena_shot_" + std::to_string(::getpid()) + ".png");
    }
    void TearDown() override {
        if (!shot.empty()) std::filesystem::remove(shot);
    }
    // Where the arena's object lands on a 540 x 960 screen, by the camera's arithmetic.
    static engine::Vector3 ScreenPointOf(const char* objectName) {
        const int w = engine::Screen::width, h = engine::Screen::height;
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::World world;
        ContentCatalog catalog;
        content::AddBossMaterials(catalog);
        content::AddBackdrops(catalog);
        // Turned to the camera, as every level starts it.
        content::BuildArena(world, catalog).boss.root->GetTransform().SetLocalEulerAngles({10, 180, 0});
        const engine::Vector3 p = engine::Camera::Main(world)->WorldToScreenPoint(
            world.FindByName(objectName)->GetTransform().Position());
        engine::Screen::width = w;
        engine::Screen::height = h;
        return p;
    }
    std::filesystem::path game, shot;
};

TEST_F(ScreenshotTest, TheBossIsDrawnWhereTheCameraPutsIt) {
    const e2e::Outcome run = e2e::RunCommand("xvfb-run -a -s \"-screen 0 1280x1024x24\" " + e2e::Quote(game) +
                                             " --frames 20 --screenshot " + e2e::Quote(shot));
    ASSERT_EQ(run.exitCode, 0) << (run.errLines.empty() ? "" : run.errLines.back());
    // Without a sound card: at most the one line saying so, none of the sound driver's own.
    int soundLines = 0;
    for (const std::string& line : run.errLines) {
        EXPECT_EQ(line.find("ALSA"), std::string::npos) << line;
        soundLines += line.find("No sound device") != std::string::npos;
    }
    EXPECT_LE(soundLines, 1);
    Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);

    // The boss's skin around where the camera puts its head and chest: the warm hue of its normal
    // look or the deep red of its angry one (it flashes between them), which the room's walls and
    // floor do not have. A patch rather than one pixel, since the face and the idle sway move what
    // lies exactly on the bone's point.
    for (const char* bone : {"Head", "Chest"}) {
        const engine::Vector3 at = ScreenPointOf(bone);
        ASSERT_GT(at.z, 0) << bone << " is in front of the camera";
        constexpr int kHalf = 6;
        int skin = 0, seen = 0;
        for (int dy = -kHalf; dy <= kHalf; ++dy)
            for (int dx = -kHalf; dx <= kHalf; ++dx) {
                const Pixel p = picture.At(static_cast<int>(at.x) + dx, static_cast<int>(at.y) + dy);
                const float g = static_cast<float>(p.g) / std::max(p.r, 1),
                            b = static_cast<float>(p.b) / std::max(p.r, 1);
                const bool normal = p.r > 90 && g > 0.55f && g < 0.85f && b > 0.35f && b < 0.7f;
                const bool angry = p.r > 150 && g < 0.35f;
                skin += normal || angry;
                ++seen;
            }
        EXPECT_GE(skin * 2, seen) << bone << " at " << at.x << "," << at.y << ": " << skin << " of " << seen
                                  << " pixels are skin";
    }
}

}  // namespace
