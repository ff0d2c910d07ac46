#pragma once

#include <string>
#include <vector>

#include "tools/sound_gen/dsp.hpp"

namespace soundgen {

struct Recipe {
    std::string name;  // the clip's name and file name
    bool loops;        // made to be played on a loop: its end runs into its start
    Buffer (*make)();
};

// Every clip the game plays: one per sound type, a few cry variants, and the music.
const std::vector<Recipe>& Recipes();

}  // namespace soundgen
