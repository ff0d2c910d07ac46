/*
 * Tests the split between phone and tablet, which depends on the screen's diagonal in inches and
 * on the ratio of its sides. The table calls the overload that takes the measurements, with cases
 * on and just past each limit, and the last test calls the one that reads the global screen
 * values.
 */
#include "core/utils/device_utils.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <ostream>

#include "engine/screen/screen.hpp"
#include "support/param_names.hpp"

namespace {

using Tallfern::Core::Runtime::Utils::DeviceType;
using Tallfern::Core::Runtime::Utils::DeviceUtils;

struct ScreenCase {
    const char* name;
    int width;
    int height;
    float dpi;
    DeviceType expected;
};

std::ostream& operator<<(std::ostream& out, const ScreenCase& screen) {
    return out << screen.name;
}

class DeviceTypeTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DeviceTypeTest, ClassifiesByDiagonalAndAspectRatio) {
    const ScreenCase& screen = GetParam();
    // 1536 x 2048 has a diagonal of 2560 pixels, which at 264 dpi is about 9.7 inches, with a
    // ratio of 1.33: a tablet. It takes more than 6.5 inches and a ratio below 1.6, so a screen
    // exactly on either limit is a phone.
    EXPECT_EQ(DeviceUtils::GetDeviceType(screen.width, screen.height, screen.dpi), screen.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DeviceTypeTest,
    ::testing::Values(ScreenCase{"Tablet9p7Inch", 1536, 2048, 264.0f, DeviceType::Tablet},
                      ScreenCase{"LandscapeTablet", 2048, 1536, 264.0f, DeviceType::Tablet},
                      ScreenCase{"Phone6p44Inch", 1080, 2340, 400.0f, DeviceType::Phone},
                      ScreenCase{"RatioExactly1p6", 1600, 2560, 300.0f, DeviceType::Phone},
                      ScreenCase{"RatioJustUnder1p6", 1600, 2559, 300.0f, DeviceType::Tablet},
                      // 1248 x 1664 at 320 dpi comes out at exactly 6.5 inches in float arithmetic.
                      ScreenCase{"DiagonalExactly6p5", 1248, 1664, 320.0f, DeviceType::Phone},
                      ScreenCase{"DiagonalJustOver6p5", 1248, 1665, 320.0f, DeviceType::Tablet},
                      ScreenCase{"ZeroDensity", 1536, 2048, 0.0f, DeviceType::Phone},
                      ScreenCase{"NegativeDensity", 1536, 2048, -264.0f, DeviceType::Phone},
                      ScreenCase{"NaNDensity", 1536, 2048, std::numeric_limits<float>::quiet_NaN(),
                                 DeviceType::Phone}),
    testing_support::ByName());

TEST(DeviceUtilsTest, ReadsTheCurrentScreen) {
    // The screen values are static and shared by the whole process, so they are saved here and put
    // back at the end.
    const int width = engine::Screen::width;
    const int height = engine::Screen::height;
    const float dpi = engine::Screen::dpi;

    engine::Screen::width = 1536;
    engine::Screen::height = 2048;
    engine::Screen::dpi = 264.0f;
    EXPECT_EQ(DeviceUtils::GetDeviceType(), DeviceType::Tablet);
    // The same 2560 pixels at 400 dpi make 6.4 inches, just under the limit.
    engine::Screen::dpi = 400.0f;
    EXPECT_EQ(DeviceUtils::GetDeviceType(), DeviceType::Phone);

    engine::Screen::width = width;
    engine::Screen::height = height;
    engine::Screen::dpi = dpi;
}

}  // namespace
