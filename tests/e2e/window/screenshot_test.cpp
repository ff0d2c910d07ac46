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
    // Where a point `up` above the arena's object lands on a screen of this size, by the camera's
    // arithmetic.
    static engine::Vector3 ScreenPointOf(const char* objectName, float up, int width, int height) {
        const int w = engine::Screen::width, h = engine::Screen::height;
        engine::Screen::width = width;
        engine::Screen::height = height;
        engine::World world;
        ContentCatalog catalog;
        content::AddBossMaterials(catalog);
        content::AddBackdrops(catalog);
        // Turned to the camera, as every level starts it.
        content::BuildArena(world, catalog).boss.root->GetTransform().SetLocalEulerAngles({10, 180, 0});
        const engine::Vector3 p = engine::Camera::Main(world)->WorldToScreenPoint(
            world.FindByName(objectName)->GetTransform().Position() + engine::Vector3(0, up, 0));
        engine::Screen::width = w;
        engine::Screen::height = h;
        return p;
    }
    // The boss's skin around where the camera puts its head and chest: the warm hue of its normal
    // look or the deep red of its angry one (it flashes between them), which the room's walls and
    // floor do not have. A patch rather than one pixel, since the face and the idle sway move what
    // lies exactly on the bone's point. `frame` is where the screen lies in the picture.
    static void ExpectTheBossWhereTheCameraPutsIt(const Picture& picture, const engine::ScreenFrame& frame) {
        // The head's bone is at the jaw; its face is above it.
        for (const auto& [bone, up] : {std::pair{"Head", 0.15f}, std::pair{"Chest", 0.0f}}) {
            const engine::Vector3 at = ScreenPointOf(bone, up, frame.width, frame.height);
            ASSERT_GT(at.z, 0) << bone << " is in front of the camera";
            const int kHalf = std::max(2, 5 * frame.height / 960);
            int skin = 0, seen = 0;
            for (int dy = -kHalf; dy <= kHalf; ++dy)
                for (int dx = -kHalf; dx <= kHalf; ++dx) {
                    const Pixel p = picture.At(static_cast<int>(at.x) + frame.x + dx, static_cast<int>(at.y) + frame.y + dy);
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
    // The mean brightness of a band of columns, 0 to 255.
    static float Brightness(const Picture& picture, int fromX, int toX) {
        double sum = 0;
        int n = 0;
        for (int y = 0; y < picture.height; y += 4)
            for (int x = fromX; x < toX; x += 4) {
                const Pixel p = picture.At(x, y);
                sum += (p.r + p.g + p.b) / 3.0;
                ++n;
            }
        return static_cast<float>(sum / n);
    }
    std::filesystem::path game, shot;
};

// A landscape window shows the portrait game whole in its middle, the boss above the bar, and around
// it the room, dimmed: neither black nor the game's interface.
TEST_F(ScreenshotTest, ALandscapeWindowShowsTheGameInItsMiddleAndTheRoomAround) {
    const e2e::Outcome run = e2e::RunCommand("xvfb-run -a -s \"-screen 0 1280x1024x24\" " + e2e::Quote(game) +
                                             " --width 960 --height 540 --frames 20 --screenshot " + e2e::Quote(shot));
    ASSERT_EQ(run.exitCode, 0) << (run.errLines.empty() ? "" : run.errLines.back());
    Picture picture(shot);
    ASSERT_TRUE(picture.Loaded());
    ASSERT_EQ(picture.width, 960);
    ASSERT_EQ(picture.height, 540);
    const engine::ScreenFrame frame = engine::ScreenFrame::Fit(960, 540, 9.0f / 16.0f);
    ExpectTheBossWhereTheCameraPutsIt(picture, frame);
    const float left = Brightness(picture, 0, frame.x), right = Brightness(picture, frame.x + frame.width, 960),
                middle = Brightness(picture, frame.x, frame.x + frame.width);
    for (const float side : {left, right}) {
        EXPECT_GT(side, 12) << "the room, not black";
        EXPECT_LT(side, middle * 0.75f) << "dimmed beside the game";
    }
}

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

    ExpectTheBossWhereTheCameraPutsIt(picture, engine::ScreenFrame::Fit(540, 960, 0));
}

}  // namespace
