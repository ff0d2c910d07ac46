#pragma once

#include <filesystem>

namespace engine {

// Where writing `path` lands: through symbolic links, dangling ones too, to a full path. Two
// spellings of one file yet to be made give the same destination.
std::filesystem::path Destination(std::filesystem::path path);

}  // namespace engine
