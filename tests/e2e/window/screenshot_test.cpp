// The windowed game under Xvfb draws the lit test scene: its screenshot shows the sky, the ground
// and each shape where the camera's own projection says it should be.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <set>

#include "app/test_scene.hpp"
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
    // Where the test scene's object lands on a 540 x 960 screen, by the camera's arithmetic.
    static engine::Vector3 ScreenPointOf(const char* objectName) {
        const int w = engine::Screen::width, h = engine::Screen::height;
        engine::Screen::width = 540;
        engine::Screen::height = 960;
        engine::World world;
        app::BuildTestScene(world);
        const engine::Vector3 p = engine::Camera::Main(world)->WorldToScreenPoint(
            world.FindByName(objectName)->GetTransform().Position());
        engine::Screen::width = w;
        engine::Screen::height = h;
        return p;
    }
    std::filesystem::path game, shot;
};

TEST_F(ScreenshotTest, TheLitTestSceneIsDrawnWhereTheCameraPutsIt) {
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

    // The sky is the camera's background colour (0.19, 0.30, 0.47).
    const Pixel sky = picture.At(5, 950);
    EXPECT_NEAR(sky.r, 48, 2);
    EXPECT_NEAR(sky.g, 77, 2);
    EXPECT_NEAR(sky.b, 120, 2);
    // The lit ground fills the bottom and is green above all.
    const Pixel ground = picture.At(40, 40);
    EXPECT_GT(ground.g, ground.r + 20);
    EXPECT_GT(ground.g, ground.b + 20);

    struct Expected {
        const char* object;
        int channel;  // the one that must dominate: 0 red, 1 green, 2 blue
    } shapes[] = {{"RedBox", 0}, {"BlueSphere", 2}};
    for (const Expected& s : shapes) {
        const engine::Vector3 at = ScreenPointOf(s.object);
        ASSERT_GT(at.z, 0) << s.object << " is in front of the camera";
        const Pixel p = picture.At(static_cast<int>(at.x), static_cast<int>(at.y));
        const int c[3] = {p.r, p.g, p.b};
        for (int other = 0; other < 3; ++other) {
            if (other != s.channel) {
                EXPECT_GT(c[s.channel], c[other] + 60) << s.object << " at " << at.x << "," << at.y;
            }
        }
    }
    const engine::Vector3 capsule = ScreenPointOf("YellowCapsule");
    const Pixel yellow = picture.At(static_cast<int>(capsule.x), static_cast<int>(capsule.y));
    EXPECT_GT(yellow.r, yellow.b + 80);
    EXPECT_GT(yellow.g, yellow.b + 60);

    // Lit, not flat: the sphere is brighter on one side than the other.
    const engine::Vector3 sphere = ScreenPointOf("BlueSphere");
    int darkest = 255, brightest = 0;
    for (int dx = -40; dx <= 40; dx += 10) {
        const Pixel p = picture.At(static_cast<int>(sphere.x) + dx, static_cast<int>(sphere.y) + dx / 2);
        darkest = std::min(darkest, p.b);
        brightest = std::max(brightest, p.b);
    }
    EXPECT_GT(brightest - darkest, 40);

    // The title's letters are white on the sky.
    const engine::Vector3 title = ScreenPointOf("Title");
    int white = 0;
    for (int y = static_cast<int>(title.y) - 30; y < static_cast<int>(title.y) + 30; ++y)
        for (int x = 60; x < 480; ++x) {
            const Pixel p = picture.At(x, y);
            white += p.r > 230 && p.g > 230 && p.b > 230;
        }
    EXPECT_GT(white, 1500);

    std::set<int> colours;
    for (int y = 0; y < picture.height; y += 3)
        for (int x = 0; x < picture.width; x += 3) {
            const Pixel p = picture.At(x, y);
            colours.insert((p.r << 16) | (p.g << 8) | p.b);
        }
    EXPECT_GT(colours.size(), 300u) << "shading gives many colours";
}

}  // namespace
