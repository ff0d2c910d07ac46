#pragma once

#include "game/content_catalog.hpp"

namespace testing_support {

// Stand-ins registered under every material, sprite, clip and template name the shipped data in
// assets/data refers to: the names the game's content has to provide.
ContentCatalog StandInContent();

}  // namespace testing_support
