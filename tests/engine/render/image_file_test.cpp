/*
 * Round-trips a two-by-two PNG through the temp directory to pin down the row order of loaded
 * textures, and checks that a failed load returns null, a failed write returns false, and both
 * leave a warning in the log.
 */
#include "engine/render/image_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/log/log.hpp"

namespace {

TEST(ImageFileTest, APngWrittenTopFirstLoadsBottomFirst) {
    const auto path = std::filesystem::temp_directory_path() / "boss_arena_image_file_test.png";
    // Two rows: the top one red, the bottom one blue.
    const std::vector<uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 128};
    ASSERT_TRUE(engine::ImageFile::WritePng(path.string(), 2, 2, rgba));
    const auto texture = engine::ImageFile::LoadTexture(path.string());
    std::filesystem::remove(path);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->width, 2);
    EXPECT_EQ(texture->height, 2);
    // The rows swap but the pixels within a row keep their order, so the half-transparent blue one
    // stays second.
    const std::vector<uint8_t> bottomFirst = {0, 0, 255, 255, 0, 0, 255, 128, 255, 0, 0, 255, 255, 0, 0, 255};
    EXPECT_EQ(texture->rgba, bottomFirst);
}

TEST(ImageFileTest, FailuresSayWhichFile) {
    engine::LogCapture log;
    EXPECT_EQ(engine::ImageFile::LoadTexture("/nonexistent/picture.png"), nullptr);
    EXPECT_TRUE(log.Contains("/nonexistent/picture.png"));
    EXPECT_FALSE(engine::ImageFile::WritePng("/nonexistent/out.png", 1, 1, {0, 0, 0, 255}));
    EXPECT_FALSE(engine::ImageFile::WritePng("unused.png", 2, 2, {0, 0, 0, 255})) << "too few bytes";
    // One failed load and two failed writes.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 3);
}

}  // namespace
