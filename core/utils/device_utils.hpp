#pragma once

#include <cstdint>

namespace Tallfern::Core::Runtime::Utils {

enum class DeviceType : std::int32_t {
    Phone = 0,
    Tablet = 1,
};

// Phone-or-tablet classification of the screen, for layouts that differ between the two.
class DeviceUtils {
  public:
    // Classifies the current screen; it is read on every call.
    static DeviceType GetDeviceType();
    // A tablet has a diagonal over 6.5 inches and a long-to-short side ratio under 1.6. A screen that
    // reports no density is taken for a phone.
    static DeviceType GetDeviceType(int width, int height, float dpi);

  private:
    static float DeviceDiagonalSizeInInches(int width, int height, float dpi);
};

}  // namespace Tallfern::Core::Runtime::Utils
