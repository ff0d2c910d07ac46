#pragma once

#include <map>
#include <memory>

#include "engine/audio/audio_clip.hpp"
#include "vocab/game_enums.hpp"

// A sound table: at most one clip per sound type. A type may be missing, and a present entry may
// hold no clip.
class SoundData {
  public:
    std::map<SoundType, std::shared_ptr<engine::AudioClip>> soundCollection;

    // The type's clip (possibly none); a missing entry logs an error and gives none.
    std::shared_ptr<engine::AudioClip> GetSound(SoundType soundType) const;
};

// A clip to play after a delay.
struct SoundInfor {
    float timedelay = 0;  // seconds
    std::shared_ptr<engine::AudioClip> audioClip;
};
