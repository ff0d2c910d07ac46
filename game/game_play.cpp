/*
 * Fits the backdrop to the device type; every type but Tablet gets BgSmall.
 */
#include "game/game_play.hpp"

#include "core/utils/device_utils.hpp"

void GamePlay::OnFirstFrame() {
    using Tallfern::Core::Runtime::Utils::DeviceType;
    using Tallfern::Core::Runtime::Utils::DeviceUtils;
    Bg->SetSprite(DeviceUtils::GetDeviceType() == DeviceType::Tablet ? BgLarge : BgSmall);
}
