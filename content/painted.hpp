#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/texture.hpp"

namespace content {

// The pictures the game paints in code (the room's backdrops and floor, the boss's skins, the
// interface's pictures) are painted by the build ahead of time, as the sounds are synthesised, into
// GameFilesFolder()/pictures, one file of raw RGBA bytes each, named <name>-<width>x<height>.rgba.
// The game reads a picture from there and paints only one missing there (or of another size).
//
// A texture `name` of `width` x `height` pixels: read, or painted by `paint` into its zeroed bytes.
std::shared_ptr<engine::Texture> Painted(const std::string& name, int width, int height,
                                         const std::function<void(engine::Texture&)>& paint);

// From now on every picture is painted, and written into `folder` as the game reads it: what the
// build's painter does. Call while nothing paints.
void PaintPicturesInto(std::filesystem::path folder);
// From now on pictures are read from `folder` (GameFilesFolder()/pictures until this is called), and
// only those missing there are painted. Call while nothing paints.
void ReadPicturesFrom(std::filesystem::path folder);

}  // namespace content
