#pragma once

#include <memory>
#include <vector>

#include "engine/render/texture.hpp"

// The hand cursor's pictures: for each hand type a finger-lifted and a finger-pressed sprite, in
// two lists indexed alike. Every sprite's pivot is the tip of its pointing finger, so the picture
// placed at a point touches it with the fingertip.
struct HandSprites {
    std::vector<std::shared_ptr<engine::Sprite>> fingerUp;
    std::vector<std::shared_ptr<engine::Sprite>> fingerDown;

    // The pictures drawn in code: a bare hand with a blue sleeve, a white cartoon glove and a dark
    // hand with a red sleeve, each pointing up with its index finger.
    static HandSprites BuiltIn();
};
