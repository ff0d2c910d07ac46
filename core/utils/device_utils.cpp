/*
 * Classes a screen as tablet when it is both large in inches and squarish; otherwise it is a
 * phone.
 */
#include "core/utils/device_utils.hpp"

#include <algorithm>
#include <cmath>

#include "engine/screen/screen.hpp"

namespace Tallfern::Core::Runtime::Utils {

DeviceType DeviceUtils::GetDeviceType() {
    return GetDeviceType(engine::Screen::width, engine::Screen::height, engine::Screen::dpi);
}

DeviceType DeviceUtils::GetDeviceType(int width, int height, float dpi) {
    // Without a density the diagonal has no finite size.
    if (!(dpi > 0.0f)) return DeviceType::Phone;
    // Sorting the sides makes the ratio the same in portrait and landscape.
    const int longSide = std::max(width, height);
    const int shortSide = std::min(width, height);
    const float ratio = static_cast<float>(longSide) / static_cast<float>(shortSide);
    // 2048 by 1536 at 264 dpi is about 9.7 inches with ratio 1.33: tablet. 2400 by 1080 at 400 dpi
    // is about 6.6 inches, but ratio 2.22 makes it a phone.
    if (DeviceDiagonalSizeInInches(width, height, dpi) > 6.5f && ratio < 1.6f) return DeviceType::Tablet;
    return DeviceType::Phone;
}

float DeviceUtils::DeviceDiagonalSizeInInches(int width, int height, float dpi) {
    const float w = static_cast<float>(width) / dpi;
    const float h = static_cast<float>(height) / dpi;
    return std::sqrt(w * w + h * h);
}

}  // namespace Tallfern::Core::Runtime::Utils
