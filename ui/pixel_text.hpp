#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/math.hpp"
#include "engine/render/texture.hpp"

namespace ui {

// A sprite over the whole of a new texture of `width` x `height` pixels, first row at the bottom.
std::shared_ptr<engine::Sprite> MakeSprite(std::string name, int width, int height,
                                           const std::vector<engine::Color>& pixels);
// The texture's bytes from its width x height `pixels`, first row at the bottom.
void StoreColors(engine::Texture& texture, const std::vector<engine::Color>& pixels);
// A sprite over the whole of `texture`, named after it.
std::shared_ptr<engine::Sprite> WholeSprite(std::shared_ptr<engine::Texture> texture);

// One line of blocky letters (A-Z, lower case drawn as capitals), digits, "!", "-" and "."; anything else
// is a blank. Each font dot is `pixel` texture pixels, with a square outline half a dot wide; the
// sprite covers the whole texture.
std::shared_ptr<engine::Sprite> LabelSprite(std::string name, std::string_view text, engine::Color fill,
                                            engine::Color outline, int pixel = 8);

}  // namespace ui
